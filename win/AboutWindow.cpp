/*
 * Builds and runs the modal About window directly on Win32. The constructor creates it hidden, and
 * the messages sent during that call tie the object to its handle and make the controls from the
 * table in win/AboutForm.h, scaled by the window's DPI. Clicks on the link and the read-me button,
 * and keys on the focused link, go to the presenter, which holds this object as both its view and
 * its shell opener. Closing only hides the window, which ends the loop in ShowModal, so the same
 * object can be shown again. Register has to run before an object is made.
 */
#include "win/AboutWindow.h"

#include <commctrl.h>
#include <shellapi.h>

#include "files/windows/Utf16.h"
#include "karvelo/BuildInfo.h"
#include "texts/Texts.h"
#include "win/AboutForm.h"
#include "win/ControlIds.h"
#include "win/FormStyles.h"
#include "win/MessageBox.h"
#include "win/ModalLoop.h"
#include "win/Pictures.h"
#include "win/Resources.h"
#include "win/WindowClass.h"
#include "window/Placement.h"

namespace win {

namespace {

// Both style values are used twice, to create the window and to work out its frame size in
// CreateControls; the two uses must agree or the client area comes out the wrong size.
constexpr DWORD kAboutStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr DWORD kAboutExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;

using namespace about_form;

// What a panel's labels ask their parent (their colours) goes on to the
// About window.
LRESULT CALLBACK ForwardColours(HWND panel, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                DWORD_PTR) {
  // The message goes on unchanged, so lparam still names the label and Handle can pick the colours
  // by its ID; the brush it returns travels back to the label.
  if (message == WM_CTLCOLORSTATIC) return SendMessageW(GetParent(panel), message, wparam, lparam);
  return DefSubclassProc(panel, message, wparam, lparam);
}

// The link Label6: takes Enter and Space from the dialog keys while it has
// the focus and hands them to the presenter; repaints itself when it gains
// or loses the focus (it shows in the selection's colours while it has it).
LRESULT CALLBACK LinkKeys(HWND link, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                          DWORD_PTR data) {
  auto* presenter = reinterpret_cast<window::AboutPresenter*>(data);
  switch (message) {
    case WM_GETDLGCODE:
      // For this message wparam holds the key. Claiming Enter keeps the dialog keys from pressing
      // the default button instead; other keys, such as Tab, keep their usual meaning.
      if (wparam == VK_RETURN || wparam == VK_SPACE) return DLGC_WANTMESSAGE;
      break;
    case WM_KEYDOWN: {
      // GetKeyState is negative while a key is held, so this is true only with Ctrl, Alt and Shift
      // all up; Ctrl+Enter therefore reaches the presenter as kOther.
      const bool plain =
          GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0 && GetKeyState(VK_SHIFT) >= 0;
      const window::LinkKey key = !plain                ? window::LinkKey::kOther
                                  : wparam == VK_RETURN ? window::LinkKey::kEnter
                                  : wparam == VK_SPACE  ? window::LinkKey::kSpace
                                                        : window::LinkKey::kOther;
      // Bit 30 is set when the key was already down before this message, which marks the automatic
      // repeats of a held key.
      const bool repeated = (lparam & (1 << 30)) != 0;
      if (presenter->LinkKeyPressed(key, repeated)) return 0;
      break;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateRect(link, nullptr, TRUE);
      break;
  }
  return DefSubclassProc(link, message, wparam, lparam);
}

std::string ProgramPath() {
  // 32768 characters hold the longest path Windows allows. The resize then cuts the string to the
  // length returned, leaving it empty if the call fails.
  std::wstring path(32768, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  return files::ToUtf8(path);
}

}  // namespace

// CreateWindowExW sends WM_CREATE before it returns, so CreateControls runs inside it and the link
// already exists when SetMakerSite is called. The zero size given here is replaced there.
AboutWindow::AboutWindow(HINSTANCE instance)
    : instance_(instance), presenter_(*this, *this, ProgramPath) {
  const std::wstring title = files::ToUtf16(kTitle);
  window_ = CreateWindowExW(kAboutExStyle, kAboutClass, title.c_str(), kAboutStyle, CW_USEDEFAULT,
                            CW_USEDEFAULT, 0, 0, nullptr, nullptr, instance, this);
  presenter_.SetMakerSite(build_info::kMakerHost, build_info::kMakerUrl);
}

// The window goes first, because its controls still use the fonts, bitmaps and image lists that
// are released after it.
AboutWindow::~AboutWindow() {
  if (window_) DestroyWindow(window_);
  for (HFONT font : fonts_) {
    if (font) DeleteObject(font);
  }
  if (banner_) DeleteObject(banner_);
  if (logo_) DeleteObject(logo_);
  for (HIMAGELIST pictures : {ok_pictures_, readme_pictures_}) {
    if (pictures) ImageList_Destroy(pictures);
  }
}

void AboutWindow::Register(HINSTANCE instance) { RegisterWindowClass(instance, kAboutClass, Proc); }

LRESULT CALLBACK AboutWindow::Proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* self =
        static_cast<AboutWindow*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    // Set here because CreateWindowExW has not returned yet, while the WM_CREATE that follows
    // already needs window_.
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<AboutWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // Messages that arrive before WM_NCCREATE find no object and get the default handling.
  if (!self) return DefWindowProcW(window, message, wparam, lparam);
  return self->Handle(message, wparam, lparam);
}

// Runs once, from WM_CREATE. The DPI comes first since all sizes pass through it, and the fonts
// precede the loop that hands them out. Places are relative to the parent: Label7 at (1, 56) on
// Panel3 at (2, 96) lies at (3, 152) in the window at 96 DPI.
void AboutWindow::CreateControls() {
  dpi_ = DpiOf(window_);
  fonts_[kWindowFont] = MakeFont(dpi_, 11);
  fonts_[kProductFont] = MakeFont(dpi_, 19);
  fonts_[kCreditFont] = MakeFont(dpi_, 16);
  fonts_[kFreewareFont] = MakeFont(dpi_, 16, true);
  fonts_[kMakerFont] = MakeFont(dpi_, 13);
  fonts_[kLinkFont] = MakeFont(dpi_, 11, false, true);
  // Each control is a child of the panel that holds it, made after it.
  for (const Control& c : kLayout) {
    const FormStyle form = FormStyleOf(c.kind);
    HWND control = CreateWindowExW(
        form.ex_style, form.type, files::ToUtf16(c.text).c_str(), form.style, dpi_(c.x), dpi_(c.y),
        dpi_(c.width), dpi_(c.height), c.parent ? Item(c.parent) : window_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)), instance_, nullptr);
    // Recorded at once, because a later row looks up its parent through Item; a panel must stand
    // before its children in kLayout.
    controls_.emplace_back(c.id, control);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_[c.font]), FALSE);
  }
  SetWindowSubclass(Item(kIdAboutLink), LinkKeys, 0, reinterpret_cast<DWORD_PTR>(&presenter_));
  // The labels on a panel ask the window for their colours.
  for (const int id : {kIdAboutPanel1, kIdAboutPanel3, kIdAboutPanel4})
    SetWindowSubclass(Item(id), ForwardColours, 0, 0);
  SetWindowTextW(Item(kIdAboutLabel8),
                 files::ToUtf16(texts::ProductLine(build_info::kDisplayVersion)).c_str());
  // The picture is stretched to the size given here, which repeats Image1's 259 by 70 from
  // kLayout; change both together. The same goes for the logo's 131 by 65.
  banner_ = static_cast<HBITMAP>(
      LoadImageW(instance_, MAKEINTRESOURCEW(kBannerBitmap), IMAGE_BITMAP, dpi_(259), dpi_(70), 0));
  SendMessageW(Item(kIdAboutBanner), STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(banner_));
  logo_ = LoadPicture(instance_, kLogoPicture, dpi_(131), dpi_(65));
  SendMessageW(Item(kIdAboutLogo), STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(logo_));
  ok_pictures_ = ButtonPictures(instance_, kOkPicture, 1, dpi_(18));
  SetButtonPictures(Item(IDOK), ok_pictures_);
  readme_pictures_ = ButtonPictures(instance_, kReadmePicture, 1, dpi_(16));
  SetButtonPictures(Item(kIdAboutReadme), readme_pictures_);
  RECT frame{0, 0, dpi_(window::kAboutClientWidth), dpi_(window::kAboutClientHeight)};
  // Grows the client rectangle outwards by the frame and caption, so left and top turn negative
  // and the window's size is the difference of the edges.
  AdjustWindowRectEx(&frame, kAboutStyle, FALSE, kAboutExStyle);
  SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT AboutWindow::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CREATE:
      CreateControls();
      return 0;
    case WM_CTLCOLORSTATIC: {
      HDC dc = reinterpret_cast<HDC>(wparam);
      const int id = GetDlgCtrlID(reinterpret_cast<HWND>(lparam));
      // The focused link is drawn like a selection; LinkKeys repaints it on each focus change so
      // that this choice is made again. The system brushes returned here belong to Windows and
      // must not be deleted.
      if (id == kIdAboutLink && GetFocus() == reinterpret_cast<HWND>(lparam)) {
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_HIGHLIGHT));
      }
      if (id == kIdAboutLink) {
        SetTextColor(dc, RGB(0, 0, 255));
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
      }
      if (id == kIdAboutLabel8 || id == kIdAboutLabel10 || id == kIdAboutLabel7 ||
          id == kIdAboutLabel9) {
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
      }
      break;
    }
    case WM_DRAWITEM: {
      // Panel1: white inside a one-pixel lowered bevel. Panel3 and Panel4:
      // the window's colour inside a one-pixel raised bevel, highlight above
      // and left, shadow below and right (the inner edge's colours).
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
      const bool banner = item->CtlID == kIdAboutPanel1;
      if (!banner && item->CtlID != kIdAboutPanel3 && item->CtlID != kIdAboutPanel4) break;
      RECT area = item->rcItem;
      // The fill covers the whole panel, so it has to come before the edge is drawn.
      FillRect(item->hDC, &area,
               banner ? static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))
                      : GetSysColorBrush(COLOR_BTNFACE));
      DrawEdge(item->hDC, &area, banner ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
      return TRUE;
    }
    case WM_SETCURSOR:
      if (reinterpret_cast<HWND>(wparam) == Item(kIdAboutLink)) {
        SetCursor(LoadCursorW(nullptr, IDC_HAND));
        return TRUE;
      }
      break;
    case WM_COMMAND:
      switch (LOWORD(wparam)) {
        case IDOK:
        case IDCANCEL:
          // Hiding makes the condition in ShowModal false, while the window and its controls stay
          // for the next showing.
          ShowWindow(window_, SW_HIDE);
          return 0;
        case kIdAboutLink:
          if (HIWORD(wparam) == STN_CLICKED) presenter_.LinkClicked();
          return 0;
        case kIdAboutReadme:
          if (HIWORD(wparam) == BN_CLICKED) {
            presenter_.ReadmeClicked();
            FocusOk();
          }
          return 0;
      }
      break;
    case WM_CLOSE:
      // The default handling would destroy the window and leave window_ pointing at nothing.
      ShowWindow(window_, SW_HIDE);
      return 0;
  }
  return DefWindowProcW(window_, message, wparam, lparam);
}

// The owner is set before Shown because CentreOnScreen asks for it. The window must be visible
// before the loop starts, as the loop's condition is its visibility.
void AboutWindow::ShowModal(HWND owner) {
  SetWindowLongPtrW(window_, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
  EnableWindow(owner, FALSE);
  presenter_.Shown();
  ShowWindow(window_, SW_SHOW);
  RunModalLoop(window_, owner, [this] { return IsWindowVisible(window_) != FALSE; });
}

// The link has width 0 in kLayout and gets its real width here. The text is measured with the
// link's own font selected, since a fresh DC would measure with another one; the old font goes
// back before the DC is released.
void AboutWindow::ShowMakerHost(const std::string& host) {
  HWND link = Item(kIdAboutLink);
  const std::wstring text = files::ToUtf16(host);
  SetWindowTextW(link, text.c_str());
  HDC dc = GetDC(link);
  HGDIOBJ old = SelectObject(dc, fonts_[kLinkFont]);
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(link, dc);
  SetWindowPos(link, nullptr, 0, 0, size.cx, dpi_(13), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void AboutWindow::ShowError(const std::string& text) {
  ShowMessageBox(window_, text, batch::MessageKind::Error, batch::MessageButtons::Ok);
}

void AboutWindow::CentreOnScreen() {
  HMONITOR monitor = MonitorFromWindow(GetWindow(window_, GW_OWNER), MONITOR_DEFAULTTOPRIMARY);
  POINT pointer{};
  // The monitor under the mouse pointer wins; the owner's monitor serves only when the pointer's
  // position can't be read.
  if (GetCursorPos(&pointer)) monitor = MonitorFromPoint(pointer, MONITOR_DEFAULTTOPRIMARY);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  GetMonitorInfoW(monitor, &info);
  const RECT& r = info.rcMonitor;
  RECT frame;
  GetWindowRect(window_, &frame);
  // The monitor is passed as corner and size because its corner need not be (0, 0): a 1920 by 1080
  // screen to the right of an equal primary one gives {1920, 0, 1920, 1080}.
  const window::Point corner =
      window::CentredFrameTopLeft({frame.right - frame.left, frame.bottom - frame.top},
                                  {r.left, r.top, r.right - r.left, r.bottom - r.top});
  SetWindowPos(window_, nullptr, corner.x, corner.y, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void AboutWindow::FocusOk() { SetFocus(Item(IDOK)); }

void AboutWindow::Open(const std::string& target, window::ShellVerdict verdict) {
  // ShellExecuteW returns a number, not a real handle: above 32 means success, anything else is an
  // error code. It is passed on as it is, before Open returns.
  const INT_PTR code = reinterpret_cast<INT_PTR>(ShellExecuteW(
      window_, L"open", files::ToUtf16(target).c_str(), nullptr, nullptr, SW_SHOWMAXIMIZED));
  verdict(static_cast<int>(code));
}

}  // namespace win
