#include "app/dialog_frame.h"

#include "app/application.h"
#include "app/display.h"
#include "app/frame_palette.h"
#include "app/image.h"
#include "app/resource_manager.h"
#include "app/widget_lifetime.h"
#include "app/world_link.h"
#include "sys/winconst.h"

namespace {
DialogFrame::HelpHandler g_helpHandler = nullptr;

void pauseGameClock(bool pause) {
    if (auto f = worldLink().pauseClock) f(pause);
}
} // namespace

void DialogFrame::setHelpHandler(HelpHandler handler) { g_helpHandler = handler; }

DialogFrame::DialogFrame(const Rect& rect, const char* captionKey, uint32_t flags)
    : Control(nullptr, rect, nullptr, captionKey, true), flags_(flags) {
    pauseGameClock(true);
    redrawWholeScreen();
    GameApplication* app = GameApplication::current();
    if (app && app->frameStack()) app->frameStack()->push(this);
    if (app && app->rootWidget()) app->rootWidget()->addChild(this);
    corner_.reset(30);
    tabLeft_.reset(31);
    tabRight_.reset(32);
    textStyle_ = ResourceManager::get().getFont(0);
    addOpenWindow(this);
}

DialogFrame::~DialogFrame() {
    removeOpenWindow(this);
    // The buttons go while the frame is still on the stack.
    deleteChildren();
    if (Application* app = Application::current())
        if (app->frameStack()) app->frameStack()->pop(this);
    pauseGameClock(false);
}

CaptionButton* DialogFrame::makeButton(int pictureId, const char* tooltipKey, int id) {
    auto* button = make<CaptionButton>(Rect{0, 0, 30, 30}, tooltipKey, nullptr);
    button->setPicture(pictureId, 26);
    button->setId(id);
    return button;
}

void DialogFrame::build() {
    if (flags_ & (kCentreOnMap | kCentreOnScreen)) centre((flags_ & kCentreOnScreen) != 0);
    if (flags_ & kCancel) cancel_ = makeButton(34, "tt_cancel", kCancelId);
    if (flags_ & kOk) ok_ = makeButton(33, "tt_ok", kOkId);
    if (flags_ & kHelp) help_ = makeButton(35, "tt_help", kHelpId);
    if (flags_ & kMinimise) minimise_ = makeButton(36, "tt_minim", kMinimiseId);
    layoutButtons(21, 21);
}

void DialogFrame::centre(bool wholeScreen) {
    const int w = width(), h = height();
    // On the map, the centre is the map area's, beside the left panel and above the message line.
    const Rect& m = kMapAreaRect;
    const int dx = wholeScreen ? (kScreenRight - w) / 2 : (m.left + m.right - w) / 2;
    const int dy = wholeScreen ? (kScreenBottom - h) / 2 : (m.top + m.bottom - h) / 2;
    moveTo(left() + dx, top() + dy);
    markDirty();
}

void DialogFrame::layoutButtons(int bottomMargin, int rightMargin) {
    const int t = bottom() - bottomMargin - 30;
    const int cancelLeft = right() - rightMargin - 30;
    const int okLeft = right() - rightMargin - 68;
    auto place = [t](CaptionButton* b, int x) {
        if (b) b->setRect(Rect{x, t, x + 30, t + 30});
    };
    place(cancel_, cancelLeft);
    place(ok_, okLeft);
    int x = ok_ ? okLeft : cancelLeft;
    if (help_) {
        x -= 68;
        place(help_, x);
    }
    place(minimise_, x - 38);
    markDirty();
}

void DialogFrame::close() {
    if (closing_) return;
    closing_ = true;
    hide();
    deleteWhenSafe(this);
}

void DialogFrame::help() {
    if (!helpTopic_.empty() && g_helpHandler) g_helpHandler(helpTopic_, help_);
}

void DialogFrame::ok() {
    onOk();
    close();
    redrawWholeScreen();
}

void DialogFrame::cancel() {
    onCancel();
    close();
    redrawWholeScreen();
}

void DialogFrame::dismiss() {
    close();
    redrawWholeScreen();
}

void DialogFrame::shadeScreenOnce() {
    // A redraw of the dialog alone (a new page, a changed field) lies on the picture shaded
    // already: shading it again would darken it step by step to black.
    GameApplication* app = GameApplication::current();
    const uint64_t redraws = app ? app->screenRedraws() : 0;
    if (shaded_ && shadedRedraw_ == redraws) return;
    ogShadeRect(screenSurface(), 0, 0, 0, kScreenRight, kScreenBottom);
    shaded_ = true;
    shadedRedraw_ = redraws;
}

void DialogFrame::draw() {
    const int l = left(), t = top(), r = right(), b = bottom();
    if (flags_ & kShadeScreen) shadeScreenOnce();
    ui::fill(kFrameShadow, r, t + 10, r + 10, b);
    ui::fill(kFrameShadow, l + 10, b, r + 10, b + 10);
    ui::line(kFrameEdge, l, t, r, t);
    ui::line(kFrameEdge, l, b, r, b);
    ui::line(kFrameEdge, l, t, l, b);
    ui::line(kFrameEdge, r, t, r, b);
    // The face shows only as the border round the panel: painting it as four bands gives the pixels
    // of one fill under the panel (for any dialog larger than its borders) without writing the
    // whole area twice. The two inner frames lie side by side: each side of them is one fill.
    ui::fill(kFrameFace, l + 1, t + 1, r - 1, t + 10);
    ui::fill(kFrameFace, l + 1, b - 10, r - 1, b - 1);
    ui::fill(kFrameFace, l + 1, t + 11, l + 10, b - 11);
    ui::fill(kFrameFace, r - 10, t + 11, r - 1, b - 11);
    ui::fill(kFrameInnerLine, l + 11, t + 11, r - 11, t + 12);
    ui::fill(kFrameInnerLine, l + 11, b - 12, r - 11, b - 11);
    ui::fill(kFrameInnerLine, l + 11, t + 13, l + 12, b - 13);
    ui::fill(kFrameInnerLine, r - 12, t + 13, r - 11, b - 13);
    ui::fill(kFramePanel, l + 13, t + 13, r - 13, b - 13);

    const int w = textWidth(caption_);
    const int a = l + tabLeft_.width() + 11;
    const int e = a + w + 20;
    const int y = t - 27;
    ui::line(kFrameInnerLine, a, y, e, y);
    ui::line(kFrameInnerLine, a, t + 5, e, t + 5);
    ui::fill(kFrameFace, a, t - 26, e, t + 4);
    ui::drawAt(tabLeft_.get(), a - tabLeft_.width(), y);
    ui::drawAt(tabRight_.get(), e, y);
    ui::text(textStyle_, kFrameCaptionText, caption_, a + 11, (t + y - fontHeight() + 5) / 2 + 1);
    ui::drawAt(corner_.get(), r - 83, t - 37);
    Widget::draw();
}

void DialogFrame::onChildEvent(Widget* child, int code) {
    (void)code;
    if (!child || closing_) return;
    switch (child->id()) {
    case kOkId: ok(); break;
    case kCancelId: cancel(); break;
    case kHelpId: help(); break;
    case kMinimiseId: minimise(); break;
    default: break;
    }
}

bool DialogFrame::onKeyDown(const InputEvent& event) {
    if (!keys_ || closing_) return false;
    switch (event.wParam) {
    case sys::VK_RETURN:
        if (ok_ && !ok_->isEnabled()) return false;
        ok();
        return true;
    case sys::VK_ESCAPE:
        // A disabled Cancel means the dialog cannot be left this way; Escape never confirms it.
        if (cancel_ && !cancel_->isEnabled()) return false;
        cancel();
        return true;
    default: return false;
    }
}
