// Controls, panels, labels and images.
#include "platform/forms/Controls.h"

#include <algorithm>

#include "platform/forms/Forms.h"

// --- TControl ----------------------------------------------------------------------------------

TControl::TControl(TComponent* AOwner) : TComponent(AOwner), FFont(std::make_unique<TFont>()) {}

// The parent's list holds raw pointers, so the control takes itself out. A parent destroyed first
// has already cleared FParent, which keeps this from calling into a dead object.
TControl::~TControl() {
  if (FParent != nullptr) FParent->RemoveControl(this);
}

void TControl::SetParent(TWinControl* AParent) {
  if (AParent == FParent) return;
  // Must run before FParent changes, while the chain still leads to the old form.
  if (ShownOnForm()) InvalidateForm();  // the place it leaves
  if (FParent != nullptr) FParent->RemoveControl(this);
  FParent = AParent;
  if (FParent != nullptr) {
    FParent->InsertControl(this);
    // Font and colour are copied at this moment, and only while the control still follows its
    // parent.
    if (ParentFont) FFont->Assign(*FParent->Font());
    if (ParentColor) FColor = FParent->Color();
  }
  Invalidate();
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  FLeft = ALeft;
  FTop = ATop;
  // Negative sizes become 0, so a width of -5 gives an empty control.
  FWidth = std::max(AWidth, 0);
  FHeight = std::max(AHeight, 0);
  Changed();
}

void TControl::SetVisible(bool Value) {
  if (FVisible == Value) return;
  // Shown or hidden, it changes the form only where its parents are shown.
  const bool parentsShown = FParent == nullptr || FParent->ShownOnForm();
  FVisible = Value;
  // Invalidate would test the new FVisible and skip the repaint when hiding, leaving the control's
  // image on the form. So the parents' state is asked for instead, and the form is repainted
  // directly.
  if (parentsShown) InvalidateForm();
}

void TControl::SetCaption(const std::string& Value) {
  FCaption = Value;
  Changed();
}

void TControl::SetColor(TColor Value) {
  FColor = Value;
  // A colour set explicitly ends the following, so a later SetParent does not overwrite it.
  ParentColor = false;
  Changed();
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::Paint(TCanvas&, int, int) {}

// Climbs from this control and stops below the topmost one, whose own FVisible is not tested. A
// control without a parent therefore counts as shown.
bool TControl::ShownOnForm() const {
  for (const TControl* c = this; c != nullptr && c->FParent != nullptr; c = c->FParent) {
    if (!c->FVisible) return false;
  }
  return true;
}

// A control nobody sees on the form (hidden, or on a hidden parent, as the engine's overlay
// controls are) covers nothing there: moving or changing it repaints nothing.
void TControl::Invalidate() {
  if (ShownOnForm()) InvalidateForm();
}

void TControl::InvalidateForm() {
  const TControl* c = this;
  while (c->FParent != nullptr) c = c->FParent;
  // A topmost control that is not a form, or a form without a window yet, has nothing to repaint.
  // Otherwise the null rectangle marks the whole client area.
  if (const auto* form = dynamic_cast<const TForm*>(c); form != nullptr && form->HandleAllocated()) {
    InvalidateRect(form->Handle(), nullptr, TRUE);
  }
}

// Adds up offsets below the topmost control, whose own position is left out: a label at 10,5 in a
// panel at 100,50 gives 110,55.
TPoint TControl::OriginInForm() const {
  TPoint origin{0, 0};
  for (const TControl* c = this; c != nullptr && c->FParent != nullptr; c = c->FParent) {
    origin.x += c->Left();
    origin.y += c->Top();
  }
  return origin;
}

// --- TWinControl -------------------------------------------------------------------------------

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() {
  // Children that outlive their parent (owned elsewhere) forget it.
  for (TControl* child : FControls) child->FParent = nullptr;
}

TControl* TWinControl::Controls(int Index) const {
  if (Index < 0 || Index >= ControlCount()) return nullptr;
  return FControls[static_cast<size_t>(Index)];
}

// Only enters the control in the list; SetParent keeps FParent in step with it. List order is
// painting order, with the last on top.
void TWinControl::InsertControl(TControl* Control) { FControls.push_back(Control); }

void TWinControl::RemoveControl(TControl* Control) {
  FControls.erase(std::remove(FControls.begin(), FControls.end(), Control), FControls.end());
}

// X and Y are relative to this control. The result is the innermost control at the point, or null
// when no child takes it.
TControl* TWinControl::ControlAtPos(int X, int Y) {
  // Later children lie on top of earlier ones.
  for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
    TControl* c = *it;
    // A hidden or disabled control lets the point through to whatever lies beneath it.
    if (!c->Visible() || !c->Enabled) continue;
    // Right and bottom edges are outside: Left 10 with Width 20 covers 10 to 29.
    if (X < c->Left() || Y < c->Top() || X >= c->Left() + c->Width() ||
        Y >= c->Top() + c->Height()) {
      continue;
    }
    // The point is shifted into the child's coordinates; if none of its own children takes it, the
    // child itself is the answer.
    if (auto* win = dynamic_cast<TWinControl*>(c)) {
      if (TControl* inner = win->ControlAtPos(X - c->Left(), Y - c->Top())) return inner;
    }
    return c;
  }
  return nullptr;
}

// X and Y are this control's origin on the canvas. Children are painted first to last, the reverse
// of the search in ControlAtPos, so what is seen on top is also what is hit.
void TWinControl::PaintControls(TCanvas& Canvas, int X, int Y) {
  for (TControl* c : FControls) {
    if (!c->Visible()) continue;
    c->Paint(Canvas, X + c->Left(), Y + c->Top());
  }
}

// --- TPanel ------------------------------------------------------------------------------------

TPanel::TPanel(TComponent* AOwner) : TWinControl(AOwner) {}

void TPanel::Paint(TCanvas& Canvas, int X, int Y) {
  Canvas.Brush()->Color = Color();
  Canvas.Brush()->Style = bsSolid;
  Canvas.FillRect(Rect(X, Y, X + Width(), Y + Height()));
  // Comes after the fill, which would otherwise cover the children.
  PaintControls(Canvas, X, Y);
}

// --- TLabel ------------------------------------------------------------------------------------

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner) { ParentColor = true; }

void TLabel::SetCaption(const std::string& Value) {
  FCaption = Value;
  // Sized before Changed, so that what follows sees the new extent.
  AdjustSize();
  Changed();
}

void TLabel::SetAutoSize(bool Value) {
  FAutoSize = Value;
  AdjustSize();
}

void TLabel::AdjustSize() {
  if (!FAutoSize) return;
  // Text is measured on the screen's device context, so this works before the form has a window.
  // If no context is given or measuring fails, the old size stays.
  HDC dc = GetDC(nullptr);
  if (dc == nullptr) return;
  SelectObject(dc, FFont->Handle());
  SIZE size;
  // An empty caption is measured as one space, which gives it a line's height with a width of 0.
  const std::string text = FCaption.empty() ? std::string(" ") : FCaption;
  if (GetTextExtentPoint32(dc, text.data(), static_cast<int>(text.size()), &size)) {
    FWidth = FCaption.empty() ? 0 : size.cx;
    FHeight = size.cy;
  }
  ReleaseDC(nullptr, dc);
}

void TLabel::Paint(TCanvas& Canvas, int X, int Y) {
  Canvas.Font()->Assign(*FFont);
  // The parent's colour is read at each painting; without a parent the label's own is used.
  Canvas.Brush()->Color = ParentColor && FParent ? FParent->Color() : Color();
  Canvas.Brush()->Style = Transparent ? bsClear : bsSolid;
  if (!Transparent) Canvas.FillRect(Rect(X, Y, X + Width(), Y + Height()));
  Canvas.TextOut(X, Y, FCaption);
  // The canvas is shared with the controls painted next, so a clear brush must not be left behind.
  Canvas.Brush()->Style = bsSolid;
}

// --- TImage ------------------------------------------------------------------------------------

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner), FPicture(std::make_unique<TPicture>()) {
  FWidth = 105;
  FHeight = 105;
}

TImage::~TImage() = default;

void TImage::PictureChanged() {
  // An empty picture keeps the present size instead of shrinking the control to nothing. SetBounds
  // calls Changed itself, so only the other branch needs to.
  if (FAutoSize && FPicture->Width() > 0 && FPicture->Height() > 0) {
    SetBounds(Left(), Top(), FPicture->Width(), FPicture->Height());
  } else {
    Changed();
  }
}

void TImage::SetAutoSize(bool Value) {
  FAutoSize = Value;
  PictureChanged();
}

void TImage::Paint(TCanvas& Canvas, int X, int Y) {
  TBitmap* bitmap = FPicture->Bitmap();
  if (bitmap->Empty()) return;
  if (Stretch) {
    Canvas.StretchDraw(Rect(X, Y, X + Width(), Y + Height()), bitmap);
    return;
  }
  // Unstretched, only the overlap from the top left is copied at its own size: a 200-pixel-wide
  // bitmap in a control 105 wide shows its first 105 columns.
  const int w = std::min(Width(), bitmap->Width());
  const int h = std::min(Height(), bitmap->Height());
  Canvas.CopyRect(Rect(X, Y, X + w, Y + h), bitmap->Canvas(), Rect(0, 0, w, h));
}
