// Controls: position in the parent's client area, visibility, colour, font, mouse events,
// painting. Graphic controls (labels, images) paint on their form; windowed controls (panels,
// forms) hold children in child order.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/forms/Graphics.h"

class TWinControl;

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;

  TWinControl* Parent() const { return FParent; }
  virtual void SetParent(TWinControl* AParent);

  virtual int Left() const { return FLeft; }
  virtual int Top() const { return FTop; }
  virtual int Width() const { return FWidth; }
  virtual int Height() const { return FHeight; }
  virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
  void SetLeft(int Value) { SetBounds(Value, Top(), Width(), Height()); }
  void SetTop(int Value) { SetBounds(Left(), Value, Width(), Height()); }
  void SetWidth(int Value) { SetBounds(Left(), Top(), Value, Height()); }
  void SetHeight(int Value) { SetBounds(Left(), Top(), Width(), Value); }
  int ClientWidth() const { return ClientRect().right; }
  int ClientHeight() const { return ClientRect().bottom; }
  virtual TRect ClientRect() const { return Rect(0, 0, Width(), Height()); }

  bool Visible() const { return FVisible; }
  virtual void SetVisible(bool Value);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  bool Enabled = true;

  virtual const std::string& Caption() const { return FCaption; }
  virtual void SetCaption(const std::string& Value);

  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  bool ParentColor = false;
  TFont* Font() { return FFont.get(); }
  bool ParentFont = true;

  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  // Mouse handling in the control's own client coordinates; the defaults call the events.
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);

  // Paints the control with its top-left corner at (X, Y) of the canvas.
  virtual void Paint(TCanvas& Canvas, int X, int Y);
  // Asks the window that shows the control to paint again, when the control is shown there.
  void Invalidate();
  // True when the control and all its parents up to the form are visible.
  bool ShownOnForm() const;
  // The control's top-left corner in its form's client coordinates.
  TPoint OriginInForm() const;

 protected:
  friend class TWinControl;
  virtual void Changed() { Invalidate(); }
  // Asks the control's form to paint again, whatever the control shows.
  void InvalidateForm();
  int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
  bool FVisible = true;
  std::string FCaption;
  TColor FColor = clBtnFace;
  std::unique_ptr<TFont> FFont;
  TWinControl* FParent = nullptr;
};

class TGraphicControl : public TControl {
 public:
  using TControl::TControl;
};

class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* AOwner);
  ~TWinControl() override;
  int ControlCount() const { return static_cast<int>(FControls.size()); }
  TControl* Controls(int Index) const;
  // The deepest visible, enabled control under client point (X, Y), or null.
  TControl* ControlAtPos(int X, int Y);

 protected:
  friend class TControl;
  void InsertControl(TControl* Control);
  void RemoveControl(TControl* Control);
  void PaintControls(TCanvas& Canvas, int X, int Y);
  std::vector<TControl*> FControls;  // child order; not owned
};

class TPanel : public TWinControl {
 public:
  explicit TPanel(TComponent* AOwner);
  void Paint(TCanvas& Canvas, int X, int Y) override;
};

class TLabel : public TGraphicControl {
 public:
  explicit TLabel(TComponent* AOwner);
  void SetCaption(const std::string& Value) override;
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value);
  bool Transparent = false;
  // Re-measures the caption when AutoSize is on (after the font changed).
  void AdjustSize();
  void Paint(TCanvas& Canvas, int X, int Y) override;

 private:
  bool FAutoSize = true;
};

class TImage : public TGraphicControl {
 public:
  explicit TImage(TComponent* AOwner);
  ~TImage() override;
  TPicture* Picture() { return FPicture.get(); }
  // Call after the picture changed: an auto-sized image takes the picture's size.
  void PictureChanged();
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value);
  bool Stretch = false;
  bool Transparent = false;
  void Paint(TCanvas& Canvas, int X, int Y) override;

 private:
  bool FAutoSize = false;
  std::unique_ptr<TPicture> FPicture;
};
