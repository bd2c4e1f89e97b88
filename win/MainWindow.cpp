/*
 * Creates, lays out and runs the program's main window. Proc hands window messages to Handle,
 * which calls the presenter; the presenter answers through the view functions further down, which
 * read and change the controls. The table kLayout drives creation, placement, enabling and the
 * lookup of check boxes, and entries_ mirrors the list box index by index. Paths from other starts
 * of the program wait in handed_paths_ until no run uses the list. The pump functions at the end
 * can run nested inside Handle, so a handler may be entered again while an earlier one is still
 * busy. Register has to run before the constructor.
 */
#include "win/MainWindow.h"

#include <commctrl.h>
#include <shellapi.h>
#include <shobjidl.h>
#include <windowsx.h>

#include <algorithm>
#include <cwchar>

#include "files/windows/Utf16.h"
#include "karvelo/BuildInfo.h"
#include "texts/Texts.h"
#include "win/AboutWindow.h"
#include "win/ControlIds.h"
#include "win/FormStyles.h"
#include "win/MainForm.h"
#include "win/MessageBox.h"
#include "win/Pictures.h"
#include "win/PreviewWindow.h"
#include "win/ReportWindow.h"
#include "win/Resources.h"
#include "win/WindowClass.h"
#include "window/Placement.h"

namespace win {

namespace {

using namespace main_form;

// The groups that a run disables, each together with the controls the form
// puts in it: a disabled group takes no input for them.
const int kLockedGroups[] = {kIdGroupBox1, kIdGroupBox2, kIdGroupBox3};

// What the controls of a group or of the status panel tell their parent goes
// on to the main window: clicks (WM_COMMAND), the list's keys, the colours of
// labels and check boxes, the list's context menu. The holders are
// subclassed through their window procedure, with their own procedures
// kept in the process: SetWindowSubclass keeps its data in a window
// property, which under Wine lives in the server, so that every message to
// a group or to the panel (the status line's colour request at each
// progress report among them) would cost two round trips to it.
struct Holder {
  HWND window;
  WNDPROC own;
};
// Holders are looked up by window handle. ForwardToWindowFrom adds an entry, and ForwardToWindow
// takes it out again when that window is destroyed.
std::vector<Holder> holders;

// The result of SendMessageW goes back to the sender, because some of these messages are
// questions: the colour requests want a brush and WM_VKEYTOITEM wants a key code answer. The
// parameters pass unchanged, so Handle still sees the control itself in them, not the group around
// it. Everything else goes to the holder's own procedure.
LRESULT CALLBACK ForwardToWindow(HWND holder, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CONTEXTMENU:
      return SendMessageW(GetParent(holder), message, wparam, lparam);
  }
  const auto it = std::find_if(holders.begin(), holders.end(),
                               [holder](const Holder& h) { return h.window == holder; });
  if (it == holders.end()) return DefWindowProcW(holder, message, wparam, lparam);
  // Copied out of the entry first: the erase below ends the life of what the iterator points at,
  // yet the own procedure still has to see WM_NCDESTROY, the last message of the window.
  const WNDPROC own = it->own;
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(holder, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(own));
    holders.erase(it);
  }
  return CallWindowProcW(own, holder, message, wparam, lparam);
}

// SetWindowLongPtrW returns the procedure it replaces, so one call both installs the forwarding
// and yields the procedure to keep. The holder must be a direct child of the main window, since
// messages go to its parent.
void ForwardToWindowFrom(HWND holder) {
  holders.push_back(
      {holder, reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
                   holder, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ForwardToWindow)))});
}

// Used both to create the window and in OuterSize; the two must agree, or the computed frame would
// not fit the real one. There is no maximise box, and the sizing border only changes the height,
// because WM_GETMINMAXINFO gives the same width as minimum and maximum.
constexpr DWORD kMainStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_THICKFRAME;
// WS_EX_CONTROLPARENT lets Tab go down into the child controls, and WS_EX_ACCEPTFILES is what
// makes WM_DROPFILES arrive.
constexpr DWORD kMainExStyle = WS_EX_CONTROLPARENT | WS_EX_ACCEPTFILES;

// Posted to the main window: add the paths that other starts of the program
// handed over, once no run holds the list.
constexpr UINT kAddHandedPaths = WM_APP + 20;
// Posted by Wake(), from another thread: WaitForWake may return.
constexpr UINT kWake = WM_APP + 21;
// Posted by WhenLoopRuns: the tasks it was given are due.
constexpr UINT kRunLoopTasks = WM_APP + 22;

// The reported length leaves out the closing NUL and may be larger than the real text, so the
// buffer gets one character more and is then cut to what was copied. For "abc" that is a buffer of
// 4 and a result of 3.
std::wstring WindowText(HWND control) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  return text;
}

// The platform side of one run: message boxes owned by the main window, the
// hour-glass, event processing, the default error display.
}  // namespace

// Keeps a reference to the window, so it must not outlive the MainWindow that made it in
// MakeRunPlatform.
class RunPlatform : public batch::Platform {
 public:
  explicit RunPlatform(MainWindow& window) : window_(window) {}
  batch::MessageAnswer ShowMessage(std::string_view text, batch::MessageKind kind,
                                   batch::MessageButtons buttons) override {
    return ShowMessageBox(window_.window_, text, kind, buttons);
  }
  void SetBusyCursor(bool busy) override {
    // The flag is needed besides SetCursor: the next mouse movement sends WM_SETCURSOR, which
    // would bring the class cursor back unless Handle finds busy_ set.
    window_.busy_ = busy;
    SetCursor(LoadCursorW(nullptr, busy ? IDC_WAIT : IDC_ARROW));
  }
  void ProcessMessages() override { PumpPendingMessages(); }
  void ShowError(std::string_view message) override {
    ShowProgramError(window_.window_, batch::ErrorDisplayText(message));
  }

 private:
  MainWindow& window_;
};

// The application window, when given, becomes the owner, not a parent. CreateWindowExW calls Proc
// before it returns, so window_ is already set and the controls already exist when the assignment
// here is made.
MainWindow::MainWindow(HINSTANCE instance, HWND application)
    : instance_(instance), application_(application), presenter_(*this) {
  const std::wstring title =
      files::ToUtf16(texts::MainWindowTitle(build_info::kDisplayVersion, build_info::kMakerHost));
  window_ = CreateWindowExW(kMainExStyle, kMainClass, title.c_str(), kMainStyle, CW_USEDEFAULT,
                            CW_USEDEFAULT, 0, 0, application, nullptr, instance, this);
}

// The window goes first, while its controls may still use the font and the pictures. If it was
// closed earlier, WM_DESTROY has set window_ to null and it is not destroyed a second time.
MainWindow::~MainWindow() {
  if (window_) DestroyWindow(window_);
  if (font_) DeleteObject(font_);
  for (HIMAGELIST pictures : button_pictures_) {
    if (pictures) ImageList_Destroy(pictures);
  }
}

void MainWindow::Register(HINSTANCE instance) {
  RegisterWindowClass(instance, kMainClass, Proc, {.program_icon = true});
}

LRESULT CALLBACK MainWindow::Proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // WM_NCCREATE carries the pointer passed to CreateWindowExW. It is stored with the window, so
  // that later messages find their object.
  if (message == WM_NCCREATE) {
    auto* self = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // Windows sends WM_GETMINMAXINFO before WM_NCCREATE, when no object is attached yet; such early
  // messages get the default treatment.
  if (!self) return DefWindowProcW(window, message, wparam, lparam);
  return self->Handle(message, wparam, lparam);
}

SIZE MainWindow::OuterSize(int width, int height) const {
  // From the styles at the window's DPI, never from the live window: while
  // it is minimised its rectangle is the icon's.
  RECT frame{0, 0, dpi_(width), dpi_(height)};
  AdjustWindowRectExForDpi(&frame, kMainStyle, FALSE, kMainExStyle, static_cast<UINT>(dpi_.value));
  // The adjusted rectangle starts at negative coordinates, the frame's left and top parts, so the
  // size is the difference of the edges and not simply right and bottom.
  return {frame.right - frame.left, frame.bottom - frame.top};
}

// Gives null for an unknown ID, and also before the controls are made and after WM_DESTROY has
// cleared the list.
HWND MainWindow::Item(int id) const {
  for (const auto& [control_id, control] : controls_)
    if (control_id == id) return control;
  return nullptr;
}

void MainWindow::CreateControls() {
  // Each control is a child of its group or panel, made after it: the
  // creation order is the tab order.
  for (const Control& c : kLayout) {
    // The parent is looked up among the controls made so far, so a group must stand before its
    // controls in kLayout. Size and place stay zero here, as Layout sets them for the current DPI.
    HWND parent = c.parent ? Item(c.parent) : window_;
    const FormStyle form = FormStyleOf(c.kind);
    HWND control = CreateWindowExW(
        form.ex_style, form.type, files::ToUtf16(c.text).c_str(), form.style, 0, 0, 0, 0, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)), instance_, nullptr);
    controls_.emplace_back(c.id, control);
  }
  for (const int id : {kIdGroupBox1, kIdGroupBox2, kIdGroupBox3, kIdGroupBox4, kIdPanel1})
    ForwardToWindowFrom(Item(id));
  // A limit of 0 means the largest one an edit field allows, instead of the default of about
  // 32,000 typed characters.
  SendMessageW(Item(kIdEdBackUpPrefix), EM_SETLIMITTEXT, 0, 0);
  SendMessageW(Item(kIdEdLinkHref), EM_SETLIMITTEXT, 0, 0);
  CreateListTip();
  Layout();
}

// The tooltip treats the whole list as one tool and subclasses it to see the mouse. With
// LPSTR_TEXTCALLBACKW it holds no text of its own but asks window_ by TTN_GETDISPINFOW each time,
// so the answer can follow the entry under the pointer.
void MainWindow::CreateListTip() {
  HWND list = Item(kIdBoxFiles);
  list_tip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                              WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr, instance_, nullptr);
  if (!list_tip_) return;
  TOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = window_;
  tool.uId = reinterpret_cast<UINT_PTR>(list);
  tool.lpszText = LPSTR_TEXTCALLBACKW;
  SendMessageW(list_tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  SendMessageW(list_tip_, TTM_SETMAXTIPWIDTH, 0, 4096);
  SetWindowSubclass(list, ListTipProc, 1, reinterpret_cast<DWORD_PTR>(this));
}

// Moving the pointer onto another entry asks the tooltip for its text anew.
LRESULT CALLBACK MainWindow::ListTipProc(HWND list, UINT message, WPARAM wparam, LPARAM lparam,
                                         UINT_PTR, DWORD_PTR self) {
  auto* main = reinterpret_cast<MainWindow*>(self);
  if (message == WM_MOUSEMOVE && main->list_tip_) {
    const LRESULT hit = SendMessageW(list, LB_ITEMFROMPOINT, 0, lparam);
    // The low word is the nearest entry and the high word is nonzero when the point lies outside.
    // A hit of 0x00000003 gives entry 3, while 0x00010003 gives -1, no entry.
    const int entry = HIWORD(hit) == 0 ? static_cast<int>(LOWORD(hit)) : -1;
    if (entry != main->tip_entry_) {
      main->tip_entry_ = entry;
      SendMessageW(main->list_tip_, TTM_POP, 0, 0);
      SendMessageW(main->list_tip_, TTM_UPDATE, 0, 0);
    }
  }
  return DefSubclassProc(list, message, wparam, lparam);
}

// A list box does not work out its horizontal scroll range from its strings, so the widest entry
// is measured here. This must run after each change of the entries or the font. It measures every
// entry, which is why AppendEntries calls it once for a whole batch.
void MainWindow::UpdateListExtent() {
  HWND list = Item(kIdBoxFiles);
  HDC dc = GetDC(list);
  // A fresh device context has the system font selected; without the list's own font the widths
  // would be wrong. The old font goes back in before the context is released.
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(list, WM_GETFONT, 0, 0)));
  LONG widest = 0;
  const int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
  std::wstring text;
  for (int i = 0; i < count; ++i) {
    const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
    if (length <= 0) continue;
    text.resize(static_cast<std::size_t>(length) + 1);
    SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(length), &extent);
    widest = std::max(widest, extent.cx);
  }
  SelectObject(dc, old);
  ReleaseDC(list, dc);
  // A few pixels for the entry's margin.
  SendMessageW(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest > 0 ? widest + dpi_(4) : 0),
               0);
}

// Takes the window's current DPI and applies it to font, places, pictures and scroll range. It
// runs at creation and again on each DPI change. At 144 DPI the first group, at 5, 8 and 209 wide,
// goes to 8, 12 and is 314 wide, as MulDiv rounds halves up.
void MainWindow::Layout() {
  dpi_ = DpiOf(window_);
  HFONT font = MakeFont(dpi_, 11);
  SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  for (const Control& c : kLayout) {
    HWND control = Item(c.id);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    int width = dpi_(c.width);
    if (c.sized_to_text) {
      const std::wstring text = files::ToUtf16(c.text);
      HDC dc = GetDC(control);
      HGDIOBJ old = SelectObject(dc, font);
      SIZE extent{};
      GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
      SelectObject(dc, old);
      ReleaseDC(control, dc);
      width = extent.cx;
    }
    SetWindowPos(control, nullptr, dpi_(c.x), dpi_(c.y), width, dpi_(c.height),
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // The old font is deleted only now that every control has been given the new one; a control must
  // not be left with a deleted font.
  if (font_) DeleteObject(font_);
  font_ = font;
  ShowButtonPictures();
  UpdateListExtent();
}

void MainWindow::ShowButtonPictures() {
  struct Glyph {
    int button, picture, images;
  };
  static constexpr Glyph kGlyphs[] = {{kIdBtnAddItem, kAddPicture, 2},
                                      {kIdBtnRemoveItem, kRemovePicture, 2},
                                      {kIdBtnExec, kExecPicture, 1},
                                      {kIdBtnAbout, kAboutPicture, 1},
                                      {kIdBtnExit, kExitPicture, 1}};
  // The index pairs button_pictures_ with kGlyphs, so both need the same length and order. Each
  // button gets its new list before the old one is destroyed, so that it does not draw from a list
  // that is gone.
  for (std::size_t i = 0; i < button_pictures_.size(); ++i) {
    HIMAGELIST pictures =
        ButtonPictures(instance_, kGlyphs[i].picture, kGlyphs[i].images, dpi_(16));
    SetButtonPictures(Item(kGlyphs[i].button), pictures);
    if (button_pictures_[i]) ImageList_Destroy(button_pictures_[i]);
    button_pictures_[i] = pictures;
  }
}

// ShowWindow sends WM_SHOWWINDOW before it returns, so the presenter has already sized and placed
// the window when the list takes the focus and the first painting is forced.
void MainWindow::Show(int how) {
  ShowWindow(window_, how);
  SetFocus(Item(kIdBoxFiles));
  UpdateWindow(window_);
}

// The task runs from the message queue and not inside this call. Each call posts a message, but
// the first one handled takes all the waiting tasks, and the ones after it find the list empty.
void MainWindow::WhenLoopRuns(std::function<void()> task) {
  loop_tasks_.push_back(std::move(task));
  PostMessageW(window_, kRunLoopTasks, 0, 0);
}

void MainWindow::AddProgramArguments(const std::vector<std::string>& paths) {
  if (!paths.empty()) presenter_.ReportAdded(presenter_.AddPaths(paths));
}

void MainWindow::AddHandedPaths() {
  // A run reads the list by index: what comes meanwhile waits for its end.
  if (handed_paths_.empty() || presenter_.Running() || !presenter_.InputsEnabled()) return;
  std::vector<std::string> paths;
  // Swapped out before the paths are added: should messages be handled meanwhile, new paths land
  // in the emptied list and are not lost or added twice. When the function returns early above,
  // the paths stay until one of the later posts of kAddHandedPaths.
  paths.swap(handed_paths_);
  AddProgramArguments(paths);
}

LRESULT MainWindow::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CREATE:
      CreateControls();
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font_);
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lparam);
      if (header->hwndFrom == list_tip_ && header->code == TTN_GETDISPINFOW) {
        // The whole path of the entry under the pointer; nothing elsewhere.
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(lparam);
        HWND list = Item(kIdBoxFiles);
        POINT at;
        GetCursorPos(&at);
        ScreenToClient(list, &at);
        const LRESULT hit = SendMessageW(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(at.x, at.y));
        // The tooltip keeps the pointer after this handler returns, so the text lives in a member
        // and not in a local string. Being a pointer, it also avoids the 80 characters of the
        // structure's own buffer. Left empty, it makes no tooltip appear.
        tip_text_.clear();
        if (HIWORD(hit) == 0) {
          const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, LOWORD(hit), 0);
          if (length > 0) {
            tip_text_.resize(static_cast<std::size_t>(length) + 1);
            SendMessageW(list, LB_GETTEXT, LOWORD(hit), reinterpret_cast<LPARAM>(tip_text_.data()));
            tip_text_.resize(static_cast<std::size_t>(length));
          }
        }
        info->lpszText = tip_text_.data();
        return 0;
      }
      break;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      // Labels, check boxes and group boxes on the window's own colour.
      SetBkColor(reinterpret_cast<HDC>(wparam), GetSysColor(COLOR_BTNFACE));
      // The colour set above fills the ground behind the letters, the returned brush the rest of
      // the control. A system colour brush belongs to Windows and is not deleted.
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    case WM_SHOWWINDOW:
      // Shown by the program (not restored): the presenter collapses the
      // status panel and, the first time, centres the window.
      if (wparam && lparam == 0) presenter_.Shown();
      // The owner's minimising and restoring: the application window takes
      // this window out of view and back itself.
      if (lparam == SW_PARENTCLOSING || lparam == SW_PARENTOPENING) return 0;
      break;
    case WM_GETMINMAXINFO: {
      auto* limits = reinterpret_cast<MINMAXINFO*>(lparam);
      const SIZE low = OuterSize(window::kMainClientWidth, window::kMainCollapsedHeight);
      const SIZE high = OuterSize(window::kMainClientWidth, window::kMainExpandedHeight);
      limits->ptMinTrackSize = {low.cx, low.cy};
      limits->ptMaxTrackSize = {high.cx, high.cy};
      return 0;
    }
    case WM_DPICHANGED: {
      const RECT* suggested = reinterpret_cast<const RECT*>(lparam);
      // Read before Layout, which replaces dpi_. The height is kept in 96 DPI pixels: 300 pixels
      // at 96 DPI stay 300 here and become 450 when SetClientHeight scales them for 144. From the
      // suggested rectangle only the position is used.
      const int height = ClientHeight();
      Layout();
      SetWindowPos(window_, nullptr, suggested->left, suggested->top, 0, 0,
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
      SetClientHeight(height);
      return 0;
    }
    case WM_SETCURSOR:
      if (busy_) {
        SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        // TRUE ends the handling; the default procedure would set the arrow again.
        return TRUE;
      }
      break;
    case WM_COMMAND:
      Command(LOWORD(wparam), HIWORD(wparam));
      // A run or restore it started is over: paths handed over meanwhile.
      if (!handed_paths_.empty()) PostMessageW(window_, kAddHandedPaths, 0, 0);
      return 0;
    case WM_VKEYTOITEM:
      // The list asks before acting on a key, because of LBS_WANTKEYBOARDINPUT. The answer -2 says
      // that the key is dealt with and the list shall do nothing, -1 lets it act as usual.
      if (reinterpret_cast<HWND>(lparam) == Item(kIdBoxFiles) && LOWORD(wparam) == VK_DELETE) {
        presenter_.RemoveItemClicked();
        return -2;
      }
      return -1;
    case WM_CONTEXTMENU: {
      if (reinterpret_cast<HWND>(wparam) != Item(kIdBoxFiles)) break;
      // These macros keep the sign: a monitor left of or above the main one has negative screen
      // coordinates.
      POINT at{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
      if (at.x == -1 && at.y == -1) {  // from the keyboard: at the list's corner
        at = {0, 0};
        ClientToScreen(Item(kIdBoxFiles), &at);
      } else if (IsWindowEnabled(Item(kIdBoxFiles))) {
        // A right click selects the entry under the pointer first, as a
        // left click would, so that "Vorschau..." takes that entry.
        POINT in_list = at;
        ScreenToClient(Item(kIdBoxFiles), &in_list);
        const LRESULT hit =
            SendMessageW(Item(kIdBoxFiles), LB_ITEMFROMPOINT, 0, MAKELPARAM(in_list.x, in_list.y));
        if (HIWORD(hit) == 0) SendMessageW(Item(kIdBoxFiles), LB_SETCURSEL, LOWORD(hit), 0);
      }
      const std::vector<window::ListMenuEntry> entries = presenter_.ListMenu();
      if (entries.empty()) return 0;
      HMENU menu = CreatePopupMenu();
      for (std::size_t i = 0; i < entries.size(); ++i) {
        // Commands count from 1 because TrackPopupMenu returns 0 when the menu is dismissed. The
        // first entry is command 1 and is read back below as entries[0].
        AppendMenuW(menu, MF_STRING | (entries[i].enabled ? 0 : MF_GRAYED), i + 1,
                    files::ToUtf16(entries[i].text).c_str());
      }
      const int chosen =
          TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, window_, nullptr);
      DestroyMenu(menu);
      if (chosen > 0)
        presenter_.ListActionChosen(entries[static_cast<std::size_t>(chosen - 1)].action);
      if (!handed_paths_.empty()) PostMessageW(window_, kAddHandedPaths, 0, 0);
      return 0;
    }
    case WM_DROPFILES: {
      HDROP drop = reinterpret_cast<HDROP>(wparam);
      std::vector<std::string> paths;
      // The index 0xFFFFFFFF asks for the number of files. For each file, a call without a buffer
      // gives the length without its NUL, hence the one more character, which the second resize
      // cuts off again.
      const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
      for (UINT i = 0; i < count; ++i) {
        std::wstring path(DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
        path.resize(DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size())));
        paths.push_back(files::ToUtf8(path));
      }
      // Frees the drop's memory as soon as the paths are copied, before the presenter starts on
      // them.
      DragFinish(drop);
      presenter_.PathsDropped(paths);
      return 0;
    }
    case WM_COPYDATA: {
      // Another start of the program hands over its paths (HandPathsToRunningWindow).
      const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lparam);
      if (data->dwData != kHandedPathsTag) return FALSE;
      const char* bytes = static_cast<const char*>(data->lpData);
      // Each path ends with a NUL. The five bytes a, NUL, b, c, NUL give "a" from 0 with length 1
      // and "bc" from 2 with length 2; bytes after the last NUL are ignored. The paths are copied
      // because the data is valid only during this message.
      for (DWORD start = 0, i = 0; i < data->cbData; ++i) {
        if (bytes[i] != '\0') continue;
        handed_paths_.emplace_back(bytes + start, i - start);
        start = i + 1;
      }
      // Posted, not called, so that the other process, which waits in SendMessage, gets its answer
      // without waiting for the paths to be added.
      PostMessageW(window_, kAddHandedPaths, 0, 0);
      // The user chose them in Explorer: the window comes to the front.
      if (application_ && IsIconic(application_)) ShowWindow(application_, SW_RESTORE);
      // If a message box or another owned window is open, that one comes to the front, since the
      // main window may be disabled behind it.
      SetForegroundWindow(GetLastActivePopup(window_));
      return TRUE;
    }
    case kAddHandedPaths:
      AddHandedPaths();
      return 0;
    case kWake:
      woken_ = true;
      return 0;
    case kRunLoopTasks: {
      std::vector<std::function<void()>> tasks;
      // The tasks run from a local list, so a task may call WhenLoopRuns itself: its new task goes
      // into the emptied member and runs with a later message.
      tasks.swap(loop_tasks_);
      for (const std::function<void()>& task : tasks) task();
      return 0;
    }
    case WM_ACTIVATE:
      // The focus goes back to the control that had it when the window was
      // left, at first the list.
      if (LOWORD(wparam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus && IsChild(window_, focus)) focus_ = focus;
      } else if (!HIWORD(wparam)) {
        // The remembered control may have been disabled or destroyed since, for example by a run;
        // then the list is used. Returning 0 below keeps the default procedure from putting the
        // focus on the window itself.
        HWND focus = focus_ && IsChild(window_, focus_) && IsWindowEnabled(focus_)
                         ? focus_
                         : Item(kIdBoxFiles);
        SetFocus(focus);
      }
      return 0;
    case WM_SYSCOMMAND:
      // Minimised as the application: its task-bar button stays, the window
      // goes with it and comes back when it is restored.
      if ((wparam & 0xFFF0) == SC_MINIMIZE && application_) {
        SendMessageW(application_, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        return 0;
      }
      break;
    case WM_CLOSE:
      // The close box and RequestClose both end up here, so the presenter can refuse either one.
      if (presenter_.CloseRequested()) DestroyWindow(window_);
      return 0;
    case WM_DESTROY:
      // Tells the destructor that there is no window left to destroy; from here on Item finds no
      // controls.
      window_ = nullptr;
      controls_.clear();
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(window_, message, wparam, lparam);
}

void MainWindow::Command(int id, int code) {
  // Edit fields and the list send their own notifications through WM_COMMAND too; only clicks go
  // on.
  if (code != BN_CLICKED) return;
  switch (id) {
    case kIdBtnAddItem:
      presenter_.AddItemClicked();
      break;
    case kIdBtnRemoveItem:
      presenter_.RemoveItemClicked();
      break;
    case kIdBtnExec:
      presenter_.ExecClicked();
      break;
    case kIdBtnAbout:
      presenter_.AboutClicked();
      break;
    case kIdBtnExit:
      presenter_.ExitClicked();
      break;
  }
}

// --- window::MainView ---

bool MainWindow::IsChecked(std::string_view check_box) const {
  // The form's check box of that object name.
  for (const Control& control : kLayout)
    if (control.kind == ControlKind::kCheck && check_box == control.name)
      return SendMessageW(Item(control.id), BM_GETCHECK, 0, 0) == BST_CHECKED;
  return false;
}

std::string MainWindow::FieldText(window::Field field) const {
  return files::ToUtf8(
      WindowText(Item(field == window::Field::kBackUpPrefix ? kIdEdBackUpPrefix : kIdEdLinkHref)));
}

int MainWindow::EntryCount() const { return static_cast<int>(entries_.size()); }

std::string MainWindow::EntryAt(int index) const {
  // An index outside the list gives an empty string and no error.
  if (index < 0 || static_cast<std::size_t>(index) >= entries_.size()) return {};
  return entries_[static_cast<std::size_t>(index)];
}

int MainWindow::SelectedEntry() const {
  const LRESULT selected = SendMessageW(Item(kIdBoxFiles), LB_GETCURSEL, 0, 0);
  return selected == LB_ERR ? -1 : static_cast<int>(selected);
}

void MainWindow::AppendEntries(const std::vector<std::string>& paths) {
  HWND list = Item(kIdBoxFiles);
  SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  for (const std::string& path : paths) {
    // A path is kept only if the list box took it; its error results are negative. The list is not
    // sorted, so both sides append at the end and the same index means the same path in each.
    if (SendMessageW(list, LB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(files::ToUtf16(path).c_str())) >= 0)
      entries_.push_back(path);
  }
  SendMessageW(list, WM_SETREDRAW, TRUE, 0);
  UpdateListExtent();
  // Needed because nothing was drawn while redrawing was off; switching it on again does not by
  // itself repaint the new entries.
  InvalidateRect(list, nullptr, TRUE);
}

void MainWindow::RemoveEntry(int index) {
  // The list box checks the index: when it reports an error, entries_ is left alone, so the two
  // stay equal and the erase gets only a valid position.
  if (SendMessageW(Item(kIdBoxFiles), LB_DELETESTRING, static_cast<WPARAM>(index), 0) != LB_ERR)
    entries_.erase(entries_.begin() + index);
  UpdateListExtent();
  UpdateWindow(Item(kIdBoxFiles));
}

void MainWindow::SelectEntry(int index) {
  SendMessageW(Item(kIdBoxFiles), LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void MainWindow::ClearEntries() {
  SendMessageW(Item(kIdBoxFiles), LB_RESETCONTENT, 0, 0);
  entries_.clear();
  UpdateListExtent();
}

// Given in 96 DPI pixels, the unit SetClientHeight takes: 450 real pixels at 144 DPI are returned
// as 300.
int MainWindow::ClientHeight() const {
  RECT client;
  GetClientRect(window_, &client);
  return dpi_.Unscale(client.bottom);
}

void MainWindow::SetClientHeight(int height) {
  const SIZE outer = OuterSize(window::kMainClientWidth, height);
  SetWindowPos(window_, nullptr, 0, 0, outer.cx, outer.cy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void MainWindow::ShowGauge(std::int32_t position, std::int32_t maximum) {
  SendMessageW(Item(kIdGauge), kGaugeSetValues, static_cast<WPARAM>(position), maximum);
}

void MainWindow::ShowStatus(const std::string& text, bool) {
  SetWindowTextW(Item(kIdLblStatus), files::ToUtf16(text).c_str());
}

void MainWindow::PaintStatusNow(bool, bool) {
  // Nothing to force: the status line paints itself as its text is set
  // (the static control's WM_SETTEXT), and the gauge and a newly exposed
  // panel are painted by the pump that ShowProgress runs right after this.
}

void MainWindow::ProcessPendingEvents() { PumpPendingMessages(); }

// Handles messages one at a time until kWake has set the flag or the program is quitting. The flag
// is cleared only at the end, so a Wake handled before this call makes it return at once instead
// of being missed.
void MainWindow::WaitForWake() {
  while (!woken_ && WaitForMessage()) {
  }
  woken_ = false;
}

// Only posts a message; woken_ itself is written on the window's own thread.
void MainWindow::Wake() { PostMessageW(window_, kWake, 0, 0); }

// The controls in a group are switched one by one as well: disabling the group alone would block
// their input but leave them looking enabled.
void MainWindow::SetInputsEnabled(bool enabled) {
  for (const int group : kLockedGroups) {
    for (const Control& control : kLayout)
      if (control.id == group || control.parent == group) EnableWindow(Item(control.id), enabled);
  }
  EnableWindow(Item(kIdBtnExec), enabled);
  if (enabled && !handed_paths_.empty()) PostMessageW(window_, kAddHandedPaths, 0, 0);
}

std::vector<std::string> MainWindow::ChooseFiles(int filter_index,
                                                 const std::string& start_folder) {
  std::wstring filter = files::ToUtf16(window::kOpenFilter);
  for (wchar_t& c : filter) {
    if (c == L'|') c = L'\0';
  }
  // The dialog wants each part ended by a NUL and the whole by two. The one added here and the
  // string's own terminator make the pair, so "A|*.a" becomes A, NUL, *.a, NUL, NUL.
  filter.push_back(L'\0');
  std::wstring buffer(1 << 16, L'\0');
  // Starts the dialog with the file chosen last time. Copying at most one character less than the
  // buffer holds leaves a closing NUL in place.
  open_file_.copy(buffer.data(), std::min(open_file_.size(), buffer.size() - 1));
  const std::wstring title = files::ToUtf16(texts::kOpenDialogTitle);
  const std::wstring extension = files::ToUtf16(window::kOpenDefaultExtension);
  const std::wstring folder = files::ToUtf16(start_folder);
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = window_;
  dialog.lpstrFilter = filter.c_str();
  dialog.nFilterIndex = static_cast<DWORD>(filter_index);
  dialog.lpstrFile = buffer.data();
  dialog.nMaxFile = static_cast<DWORD>(buffer.size());
  dialog.lpstrTitle = title.c_str();
  dialog.lpstrDefExt = extension.c_str();
  dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  dialog.Flags = OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST |
                 OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_NOCHANGEDIR;
  if (!GetOpenFileNameW(&dialog)) return {};
  // One file: its full path. Several: the folder, then each name, each
  // ended by a NUL, the last by two.
  std::vector<std::string> paths;
  const std::wstring first(buffer.c_str());
  const wchar_t* name = buffer.c_str() + first.size() + 1;
  if (*name == L'\0') {
    paths.push_back(files::ToUtf8(first));
  } else {
    const std::wstring folder_part = first.back() == L'\\' ? first : first + L'\\';
    for (; *name != L'\0'; name += wcslen(name) + 1)
      paths.push_back(files::ToUtf8(folder_part + name));
  }
  open_file_ = files::ToUtf16(paths.front());
  return paths;
}

// Needs COM initialised on this thread. A dialog that cannot be made and one that is cancelled
// both give an empty list.
std::vector<std::string> MainWindow::ChooseFolders(const std::string& start_folder) {
  std::vector<std::string> folders;
  IFileOpenDialog* dialog = nullptr;
  if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                              IID_PPV_ARGS(&dialog))))
    return folders;
  DWORD options = 0;
  dialog->GetOptions(&options);
  // Adds to the dialog's default options instead of replacing them. FOS_FORCEFILESYSTEM admits
  // only items of the file system, which the path query below relies on.
  dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_ALLOWMULTISELECT | FOS_FORCEFILESYSTEM);
  dialog->SetTitle(files::ToUtf16(texts::kFolderDialogTitle).c_str());
  if (!start_folder.empty()) {
    IShellItem* start = nullptr;
    if (SUCCEEDED(SHCreateItemFromParsingName(files::ToUtf16(start_folder).c_str(), nullptr,
                                              IID_PPV_ARGS(&start)))) {
      dialog->SetFolder(start);
      start->Release();
    }
  }
  IShellItemArray* chosen = nullptr;
  if (SUCCEEDED(dialog->Show(window_)) && SUCCEEDED(dialog->GetResults(&chosen))) {
    DWORD count = 0;
    chosen->GetCount(&count);
    for (DWORD i = 0; i < count; ++i) {
      IShellItem* item = nullptr;
      PWSTR path = nullptr;
      if (SUCCEEDED(chosen->GetItemAt(i, &item)) &&
          SUCCEEDED(item->GetDisplayName(SIGDN_FILESYSPATH, &path))) {
        folders.push_back(files::ToUtf8(path));
        CoTaskMemFree(path);
      }
      // Released also when the item was there but gave no path; the path string is a separate
      // allocation, freed above with CoTaskMemFree.
      if (item) item->Release();
    }
    chosen->Release();
  }
  dialog->Release();
  return folders;
}

void MainWindow::ShowWarning(const std::string& text) {
  ShowMessageBox(window_, text, batch::MessageKind::Warning, batch::MessageButtons::Ok);
}

void MainWindow::ShowAbout() {
  if (about_) about_->ShowModal(window_);
}

void MainWindow::ShowPreview(const window::Preview& preview) {
  ShowPreviewWindow(instance_, window_, preview);
}

void MainWindow::ShowReport(const std::string& title, const std::string& text) {
  ShowReportWindow(instance_, window_, title, text);
}

// Posted, so that the caller finishes before the window can be destroyed.
void MainWindow::RequestClose() { PostMessageW(window_, WM_CLOSE, 0, 0); }

void MainWindow::CentreOnScreen() {
  std::vector<window::Rect> screens;
  // The callback is a plain function pointer and cannot capture, so the vector travels through the
  // LPARAM. It collects whole monitor rectangles, task bar included, and returns TRUE to go on to
  // the next monitor.
  EnumDisplayMonitors(
      nullptr, nullptr,
      [](HMONITOR monitor, HDC, LPRECT, LPARAM data) -> BOOL {
        MONITORINFO info{};
        info.cbSize = sizeof info;
        GetMonitorInfoW(monitor, &info);
        const RECT& r = info.rcMonitor;
        reinterpret_cast<std::vector<window::Rect>*>(data)->push_back(
            {r.left, r.top, r.right - r.left, r.bottom - r.top});
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&screens));
  if (screens.empty()) return;
  POINT pointer{};
  GetCursorPos(&pointer);
  const int screen = window::ScreenHolding(screens, {pointer.x, pointer.y}, 0);
  RECT frame;
  GetWindowRect(window_, &frame);
  const window::Point corner =
      window::CentredFrameTopLeft({frame.right - frame.left, frame.bottom - frame.top},
                                  screens[static_cast<std::size_t>(screen)]);
  SetWindowPos(window_, nullptr, corner.x, corner.y, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

std::unique_ptr<batch::Platform> MainWindow::MakeRunPlatform() {
  return std::make_unique<RunPlatform>(*this);
}

// --- The message loop ---

namespace {

// The dialog-like window that gets Tab, Enter, Esc and Alt+letter.
bool HandledAsDialog(MSG& message) {
  // Goes up through parents but not owners, so a message for an owned window is tried against that
  // window and not the main one. A message without a window finds none and is dispatched normally.
  // When this returns true, the message is done and must not be dispatched again.
  HWND top = GetAncestor(message.hwnd, GA_ROOT);
  return top && IsDialogMessageW(top, &message);
}

}  // namespace

bool PumpPendingMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // This pump may run inside another loop, and taking WM_QUIT out of the queue would hide it
      // from that one. Posting it again lets each enclosing loop end in turn, with the same exit
      // code.
      PostQuitMessage(static_cast<int>(message.wParam));
      return false;
    }
    if (!HandledAsDialog(message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  return true;
}

// Blocks until one message has come and handles it. WM_QUIT is posted again, as in
// PumpPendingMessages; an error from GetMessageW, -1, also gives false but does not end the
// program.
bool WaitForMessage() {
  MSG message;
  const BOOL got = GetMessageW(&message, nullptr, 0, 0);
  if (got == 0) PostQuitMessage(static_cast<int>(message.wParam));
  if (got <= 0) return false;
  if (!HandledAsDialog(message)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return true;
}

int RunMessageLoop() {
  MSG message;
  // Compared with 0 because GetMessageW returns -1 on an error, which a plain truth test would
  // take for a message.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (!HandledAsDialog(message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  return static_cast<int>(message.wParam);
}

}  // namespace win
