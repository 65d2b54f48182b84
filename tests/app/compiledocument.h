// Compiles a small LaTeX document with an installed format of a demo tree
// and checks that the format hyphenates English and German each its own way.
#pragma once

#include "listsession.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <string>

inline void compileWithFormat(const std::string& root, const std::string& format)
{
    // The document prints the current language number, hyphenates one word, switches to the German
    // patterns by their \l@german number and hyphenates the same word again, so the two
    // hyphenations can be told apart in the output.
    static const char* const DOCUMENT = "\\documentclass{article}\n"
                                        "\\begin{document}\n"
                                        "\\typeout{MARK-DEFAULT \\the\\language}\n"
                                        "\\showhyphens{Kindergarten}\n"
                                        "\\language=\\csname l@german\\endcsname\n"
                                        "\\typeout{MARK-GERMAN \\the\\language}\n"
                                        "\\showhyphens{Kindergarten}\n"
                                        "Hello.\n"
                                        "\\end{document}\n";
    const std::string program = root + "/vordax/bin";
    ScratchDir docDir;
    writeFile(docDir / "doc.tex", DOCUMENT);
    ListSession session;
    session.sessSetPgmExecute((program + "/tex.exe").c_str());
    // Values with blanks are quoted, as the runner splits at blanks.
    auto quoted = [](const std::string& v) { return v.find(' ') == std::string::npos ? v : "\"" + v + "\""; };
    // The format is chosen by the &name argument; the -pi list starts with '.', the working
    // directory set below, where doc.tex lies.
    std::string args = "-pf " + quoted(program) + " -pt " + quoted(root + "/fonts/tfm") + " -pi " +
                       quoted(".;" + root + "/tex") + " -interaction=nonstopmode &" + format + " doc.tex";
    ASSERT_EQ(session.sessSetArguments(args.c_str()), 1u);
    session.sessSetWorkingDir(docDir.path.c_str());
    session.sessEnablePipe(1);
    ASSERT_EQ(session.sessStartSession(0), 0) << session.all();
    EXPECT_TRUE(exists(docDir / "doc.dvi")) << session.all();

    // English hyphenation must show between the two markers and German hyphenation after the
    // second; the default language is expected to be number 0.
    EXPECT_TRUE(session.after("MARK-DEFAULT 0", "Kinder-garten", "MARK-GERMAN")) << session.all();
    EXPECT_TRUE(session.after("MARK-GERMAN", "Kin-der-gar-ten", "")) << session.all();
    EXPECT_TRUE(session.contains("MARK-GERMAN "));
    // A German marker with number 0 would mean the switch changed nothing.
    EXPECT_FALSE(session.contains("MARK-GERMAN 0")) << "German must be a language of its own";
}
