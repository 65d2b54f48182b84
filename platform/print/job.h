// A print job: its documents spooled into anonymous temporary files (gone
// with the job, whatever happens to the program) until the end of the
// document, then sent to the print server as one job, or written into the
// output file of a direct context. The server's job is made when the
// document starts, so that a job given up shows there as cancelled
// without ever having sent a page.
#pragma once

#include "platform/api/base.h"

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace plat::print {

class Connection;

// An unnamed temporary file.
class SpoolFile {
public:
    SpoolFile();
    ~SpoolFile();
    SpoolFile(const SpoolFile&) = delete;
    SpoolFile& operator=(const SpoolFile&) = delete;

    bool ok() const { return fd_ >= 0 && !failed_; }
    // Small writes gather in a buffer of their own: the PDF writer hands
    // over a few bytes at a time.
    bool write(const void* data, size_t n);
    // Writes out what the buffer holds; false when anything failed.
    bool flush();
    size_t size() const { return size_ + pending_.size(); }
    // Hands the bytes to `sink` in chunks from the start; false when a read,
    // a write or the sink fails.
    template <typename Sink>
    bool replay(Sink&& sink);

private:
    bool writeOut(const char* p, size_t n);
    bool read(size_t at, void* into, size_t n, size_t& got) const;

    int fd_ = -1;
    bool failed_ = false;
    size_t size_ = 0;  // in the file
    std::vector<char> pending_;
};

class Job {
public:
    enum class Format { Pdf, Raw };

    // A job for the server's queue ("queue" or "queue/instance"), or, when
    // `outputFile` is not empty, for that file.
    Job(std::string queue, std::string outputFile, std::string title,
        std::vector<std::pair<std::string, std::string>> options);
    ~Job();  // cancels a job not finished

    // Makes the server's job; false when the server refuses it.
    bool start();
    // The spool of a document of the format; the documents go in the order
    // they were begun.
    SpoolFile* document(Format format);
    bool hasDocument(Format format) const;
    // Sends the documents; false (and the job cancelled) when the server
    // refuses any of it or a file cannot be written.
    bool finish();
    void cancel();
    int id() const { return id_; }
    const std::string& title() const { return title_; }

private:
    bool sendToServer();
    int jobState() const;  // the server's job-state, IPP_JSTATE_ABORTED when it does not say
    bool writeFile();

    std::string queue_;
    std::string outputFile_;
    std::string title_;
    std::vector<std::pair<std::string, std::string>> options_;
    std::unique_ptr<Connection> server_;
    int id_ = 0;
    bool open_ = false;
    std::vector<std::pair<Format, std::unique_ptr<SpoolFile>>> documents_;
};

} // namespace plat::print
