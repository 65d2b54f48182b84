// The help window: a top-level frame window that shows the pages of a help
// instance. A row of buttons (Contents, Back, Close) sits above the
// page; the page shows the panel's title, headings, paragraphs wrapped to
// the window's width, bulleted lists, emphasis and links. The reader follows
// links with the mouse or with Tab and Enter, goes back with Back, Backspace
// or Alt+Left, sees the contents with Contents or Alt+Home, scrolls with the
// arrow keys, the page keys and the scroll bar, and closes the window with
// Esc, Close or Alt+F4.
//
// It is the help instances' viewer from the moment the library loads; the
// queries below are what tests and tools look at.
#pragma once

#include "platform/shell/helplayout.h"
#include "platform/shell/helpviewer.h"

namespace help {

class HelpWindow : public Viewer {
public:
    enum class Button { Contents, Back, Close };
    static constexpr int kButtonCount = 3;

    explicit HelpWindow(HWND helpInstance);
    ~HelpWindow() override;
    HelpWindow(const HelpWindow&) = delete;
    HelpWindow& operator=(const HelpWindow&) = delete;

    void show(Navigator& navigator, const ViewSettings& settings) override;
    void update(const ViewSettings& settings) override;
    void dismiss() override;

    // The help window of an instance; null until the instance has shown a
    // page (or when another viewer is installed).
    static HelpWindow* of(HWND helpInstance);

    // The windows: the top-level frame, its client (buttons, the page's
    // frame and the scroll bar) and the page view, which holds the focus. 0
    // while closed.
    HWND frame() const { return frame_; }
    HWND client() const { return client_; }
    HWND view() const { return view_; }
    HWND scrollBar() const { return scrollBar_; }

    const Navigator* navigator() const { return navigator_; }
    const PageText& text() const { return text_; }
    const PageLayout& layout() const { return layout_; }
    // The link with the focus mark; -1 for none.
    int focusedLink() const { return focusedLink_; }
    // How far the page is scrolled: the page row at the top of the view.
    LONG scrollPosition() const { return scroll_; }
    LONG maxScroll() const;

    bool isButtonEnabled(Button button) const;
    const char* buttonLabel(Button button) const;
    // The button's rectangle in client coordinates.
    RECTL buttonRect(Button button) const { return buttons_[static_cast<int>(button)]; }
    // A point inside the link's first piece, in view coordinates; false when
    // there is no such link or it is scrolled out of sight.
    bool linkPoint(size_t link, POINTL& point) const;

    // The window procedures' halves.
    MRESULT clientMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
    MRESULT viewMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
    // One of the windows is being destroyed.
    void forgetWindow(HWND hwnd);

private:
    bool createWindows();
    RECTL placement() const;

    // The reader's moves.
    void followLink(int link);
    void goBack();
    void showContents();
    void close();
    void pageChanged();

    void relayout();
    void layoutClient();
    void updateTitle();
    void updateScrollBar();
    void scrollTo(LONG position);
    void focusLink(int link);
    void moveFocus(bool forward);
    bool viewKey(USHORT flags, USHORT vkey, USHORT ch);
    void pressButton(int button);

    void paintClient(HWND hwnd);
    void paintView(HWND hwnd);

    LONG viewHeight() const;
    LONG pageRowAt(LONG windowY) const;

    HWND instance_;
    Navigator* navigator_ = nullptr;
    ViewSettings settings_;
    HWND frame_ = 0;
    HWND client_ = 0;
    HWND view_ = 0;
    HWND scrollBar_ = 0;

    PageText text_;
    PageLayout layout_;
    LONG scroll_ = 0;
    int focusedLink_ = -1;
    int pressedLink_ = -1;

    RECTL buttons_[kButtonCount]{};
    RECTL viewArea_{};      // the view and its scroll bar, client coordinates
    int pressedButton_ = -1;
    bool pressedInside_ = false;
};

// Makes the help window the viewer of help instances made from now on. The
// library does it when it loads; tests that install another viewer call it
// to get the window back.
void installHelpWindow();

} // namespace help
