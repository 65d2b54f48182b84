// Notebooks of the window system and their pages. A page is a dialog from
// a resource module; inserting it puts its title on its tab and takes its
// title bar away. The notebook keeps the largest page size and the largest
// tab text it has seen, so that its creator can size it and its tabs.
#pragma once

#include "framework/core/OColor.h"
#include "framework/core/ODialog.h"
#include "framework/core/OWindow.h"

class ONotebookPage;

class ONotebook : public OWindow {
public:
    // Which colour setNotebookColors changes: the notebook's colour region
    // (BKA_*COLOR*), passed on unchanged.
    using Attr = USHORT;

    // Wraps an existing notebook without subclassing it.
    explicit ONotebook(const OWindowHandle& notebook);
    // Creates a notebook with the parent as parent and owner.
    ONotebook(ULONG id, OWindow* parent, const OStyle& style);
    // The same with a font ("8.Helv"). A font name of 32 characters or more
    // does not fit the field: the notebook is made without it.
    ONotebook(ULONG id, OWindow* parent, const char* font, const OStyle& style);

    // The notebook size that holds the largest page; 1, or 0 when the
    // notebook cannot tell (the argument is then unchanged).
    virtual ULONG calcNotebookSize(OSize& size);
    // The largest tab text measured; 1.
    virtual ULONG queryMaxTabTextSize(OSize& size);
    // A page rectangle becomes the notebook rectangle around it, and back.
    virtual ULONG calcNotebookRectFromPage(ORect& rect);
    virtual ULONG calcPageRectFromNotebook(ORect& rect);
    virtual ULONG deleteAllPages();
    virtual ULONG deleteSinglePage(ULONG pageId);
    // Puts a page on a new tab at the end: its window text becomes the tab
    // text, its title bar goes and it shrinks by the bar's height. Returns
    // the new page id; all bits set for a page without a window, 0 when the
    // notebook refuses the page (nothing is then set).
    virtual ULONG insertPage(ONotebookPage* page);
    // The object of a page's window; null without window or object.
    virtual OWindow* queryPageFromId(ULONG pageId);
    // The page's place counted from 0; all bits set when it is not there.
    // Id 0 matches the end, which gives the number of pages.
    virtual ULONG queryPageIndexFromId(ULONG pageId);
    // The page at that place; 0 just past the last, all bits set further.
    virtual ULONG queryPageIdFromIndex(ULONG index);
    virtual ULONG queryPageTopId();
    virtual ULONG setNotebookColors(const OColor& color, const ONotebook::Attr& region);
    virtual ULONG setPageWindowHandle(ULONG pageId, OWindow* window);
    virtual ULONG setTabDimensions(const OSize& size);
    // Measures the text for the largest tab text size and sets it.
    virtual ULONG setTabText(ULONG pageId, char* text);
    virtual ULONG turnToPage(ULONG pageId);

    // The largest size of the pages inserted with a title bar.
    OSize queryMaxPageSize() const { return maxPageSize_; }

    static constexpr ULONG PAGE_NONE = 0xFFFFFFFF;
    static constexpr LONG TAB_TEXT_SIZE = 64;

    static const OStyle solidBind;
    static const OStyle spiralBind;
    static const OStyle backPagesBR;
    static const OStyle backPagesBL;
    static const OStyle backPagesTR;
    static const OStyle backPagesTL;
    static const OStyle majorTabRight;
    static const OStyle majorTabLeft;
    static const OStyle majorTabTop;
    static const OStyle majorTabBottom;
    static const OStyle squareTabs;
    static const OStyle roundedTabs;
    static const OStyle polygonTabs;
    static const OStyle tabTextLeft;
    static const OStyle tabTextRight;
    static const OStyle tabTextCenter;
    static const OStyle statusTextLeft;
    static const OStyle statusTextRight;
    static const OStyle statusTextCenter;
    static const OStyle newNotebooks;
    static const OStyle STYLE_NEWNOTEBOOKS;

private:
    ULONG send(ULONG msg, MPARAM mp1, MPARAM mp2);

    OSize maxPageSize_;
    OSize maxTabTextSize_;
};

// A page of a notebook: a dialog loaded for the notebook it is meant for.
class ONotebookPage : public ODialog {
public:
    ONotebookPage(ULONG id, OWindow* parent, const OModuleHandle& module);
    ~ONotebookPage() override;

    ULONG queryPageId() const { return pageId_; }

private:
    friend class ONotebook;

    ULONG pageId_ = 0;
};

inline constexpr OStyle ONotebook::solidBind{0};
inline constexpr OStyle ONotebook::spiralBind{0x400};
inline constexpr OStyle ONotebook::backPagesBR{0x1};
inline constexpr OStyle ONotebook::backPagesBL{0x2};
inline constexpr OStyle ONotebook::backPagesTR{0x4};
inline constexpr OStyle ONotebook::backPagesTL{0x8};
inline constexpr OStyle ONotebook::majorTabRight{0x10};
inline constexpr OStyle ONotebook::majorTabLeft{0x20};
inline constexpr OStyle ONotebook::majorTabTop{0x40};
inline constexpr OStyle ONotebook::majorTabBottom{0x80};
inline constexpr OStyle ONotebook::squareTabs{0};
inline constexpr OStyle ONotebook::roundedTabs{0x100};
inline constexpr OStyle ONotebook::polygonTabs{0x200};
inline constexpr OStyle ONotebook::tabTextLeft{0};
inline constexpr OStyle ONotebook::tabTextRight{0x4000};
inline constexpr OStyle ONotebook::tabTextCenter{0x8000};
inline constexpr OStyle ONotebook::statusTextLeft{0};
inline constexpr OStyle ONotebook::statusTextRight{0x1000};
inline constexpr OStyle ONotebook::statusTextCenter{0x2000};
inline constexpr OStyle ONotebook::newNotebooks{0x800};
inline constexpr OStyle ONotebook::STYLE_NEWNOTEBOOKS{0x800};
