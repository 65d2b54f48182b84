// What the creating constructors of the control wrappers hand the window
// system: button texts that name a bitmap, texts loaded from the module
// (cut to their buffers), and the font presentation parameter, which is
// left out when its name does not fit its field.
#include "framework/core/fwtest.h"

#include "framework/controls/OButton.h"
#include "framework/controls/OStatic.h"
#include "platform/api/ctl.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace fwtest;

namespace {

class CreationTest : public FwTest {
protected:
    void SetUp() override
    {
        FwTest::SetUp();
        resmod::ModuleContents c;
        c.strings[5] = "Start";
        c.strings[6] = std::string(40, 'x');
        loadModule(c);
        parent = std::make_unique<TestWindow>(kPlainClass, nullptr, 1, ORect(0, 0, 300, 300));
    }
    void TearDown() override
    {
        parent.reset();
        FwTest::TearDown();
    }

    static std::string text(const OWindow& w)
    {
        char buffer[128] = "";
        WinQueryWindowText(w.handle(), sizeof buffer, buffer);
        return buffer;
    }
    // The window's own font presentation parameter, "" when it has none.
    static std::string font(const OWindow& w)
    {
        char buffer[64] = "";
        ULONG id = 0;
        ULONG n = WinQueryPresParam(w.handle(), PP_FONTNAMESIZE, 0, &id, sizeof buffer, buffer, QPF_NOINHERIT);
        return n ? std::string(buffer) : std::string();
    }

    std::unique_ptr<TestWindow> parent;
};

} // namespace

TEST_F(CreationTest, ButtonTextsNameTheirBitmap)
{
    const OStyle none;
    OButton loaded(10, parent.get(), none, OIdString(5), OIdBitmap(7), module());
    OButton missing(11, parent.get(), none, OIdString(99), OIdBitmap(7), module());
    OButton longText(12, parent.get(), none, OIdString(6), OIdBitmap(7), module());
    OButton given(13, parent.get(), none, "Go", OIdBitmap(8), module());
    OButton null(14, parent.get(), none, static_cast<const char*>(nullptr), OIdBitmap(-1), module());
    OButton bitmapOnly(15, parent.get(), none, OIdBitmap(9), module());

    EXPECT_EQ(text(loaded), "#7\tStart");
    EXPECT_EQ(text(missing), "#7\tn/a");
    EXPECT_EQ(text(longText), "#7\t" + std::string(32, 'x'));
    EXPECT_EQ(text(given), "#8\tGo");
    EXPECT_EQ(text(null), "#-1\tn/a");
    EXPECT_EQ(text(bitmapOnly), "#9");

    EXPECT_EQ(font(loaded), "8.Helv");
    EXPECT_EQ(font(bitmapOnly), "");
}

TEST_F(CreationTest, StaticTextFontsMustFitTheirField)
{
    const std::string fits(31, 'f');
    const std::string tooLong(32, 'f');
    OStaticText a(20, parent.get(), OStyle(), "a", OColor::BLACK, OColor::WHITE, fits.c_str());
    OStaticText b(21, parent.get(), OStyle(), "b", OColor::BLACK, OColor::WHITE, tooLong.c_str());
    OStaticText c(22, parent.get(), OStyle(), "c", OColor::BLACK, OColor::WHITE, (tooLong + tooLong).c_str());
    EXPECT_EQ(font(a), fits);
    EXPECT_EQ(font(b), "");
    EXPECT_EQ(font(c), "");
    EXPECT_EQ(text(c), "c");

    // Texts loaded by id: 32 characters in the short forms, 64 in the
    // coloured one; a missing text is empty.
    OStaticText shortForm(23, parent.get(), 6, module());
    OStaticText coloured(24, parent.get(), OStyle(), 6, module(), OColor::BLACK, OColor::WHITE, "8.Helv");
    OStaticText missing(25, parent.get(), 99, module());
    EXPECT_EQ(text(shortForm), std::string(32, 'x'));
    EXPECT_EQ(text(coloured), std::string(40, 'x'));
    EXPECT_EQ(text(missing), "");
}
