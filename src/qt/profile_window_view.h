// The Qt view of "Profil podłużny terenu" (TFormProfil): the range and the exaggeration above the
// surface showing the profile, the print scale, printing, saving and closing below it. The form
// draws the profile on a Qt canvas and prints on the program's printer.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <functional>

#include "form_view.h"
#include "picture_surface.h"

namespace merilon {
class Program;
class TFormProfil;
}  // namespace merilon

namespace merilon::qt {

class QtPlatform;

class ProfileWindowView : public QWidget, public FormView {
 public:
  ProfileWindowView(Program& program, QtPlatform& platform, QWidget* parent = nullptr);
  ~ProfileWindowView() override;

  void syncFromModel() override;
  void runModal() override { showModeless(); }
  void showModeless() override;
  void closeView() override;

  TFormProfil& model() { return model_; }
  PictureSurface* surface() const { return surface_; }
  QLabel* info() const { return info_; }
  QLineEdit* fromEdit() const { return from_; }
  QLineEdit* toEdit() const { return to_; }
  QComboBox* factors() const { return factors_; }
  QComboBox* scales() const { return scales_; }
  QPushButton* showButton() const { return show_; }
  QPushButton* printButton() const { return print_; }
  QPushButton* saveButton() const { return save_; }
  QPushButton* closeButton() const { return close_; }
  // Runs a handler of the form and mirrors the result.
  void run(const std::function<void()>& handler);

 private:
  Program& program_;
  TFormProfil& model_;
  QtPlatform& platform_;
  QLabel* info_ = nullptr;
  QLabel* fromCaption_ = nullptr;
  QLineEdit* from_ = nullptr;
  QLabel* toCaption_ = nullptr;
  QLineEdit* to_ = nullptr;
  QLabel* factorCaption_ = nullptr;
  QComboBox* factors_ = nullptr;
  QPushButton* show_ = nullptr;
  PictureSurface* surface_ = nullptr;
  QLabel* scaleCaption_ = nullptr;
  QComboBox* scales_ = nullptr;
  QPushButton* print_ = nullptr;
  QPushButton* save_ = nullptr;
  QPushButton* close_ = nullptr;
};

}  // namespace merilon::qt
