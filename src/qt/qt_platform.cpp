/*
 * Implements the Platform interface on Qt: message boxes, file dialogs, the busy cursor, the
 * clipboard, starting programs, minimising and restoring every window, timed pauses, and showing
 * forms. Forms reach their widgets only through views_, a map from form to FormView that
 * registerView fills. showModal, showModeless and closeForm set form.visible and call the view,
 * and syncAllViews mirrors every form into its widgets. Most calls that open a dialog run
 * syncAllViews first, so the windows behind show the current model. The test hooks, when set,
 * replace message boxes and file dialogs entirely.
 */
#include "qt_platform.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QClipboard>
#include <QFileDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QStringList>
#include <utility>

#include "qt_text.h"
#include "window_state.h"

namespace merilon::qt {

QtPlatform::QtPlatform() { sinceEvents_.start(); }

QtPrinter& QtPlatform::qtPrinter() {
  // Built once on first use and kept from then on.
  if (!printer_) printer_ = std::make_unique<QtPrinter>();
  return *printer_;
}

// Takes description and pattern pairs: "Pliki tekstowe|*.txt;*.csv|Wszystkie pliki|*.*" becomes
// "Pliki tekstowe (*.txt *.csv);;Wszystkie pliki (*.*)". The k + 1 bound drops a trailing
// description that has no pattern, and an empty string gives an empty filter.
QString qtFilter(const std::string& filter) {
  const QStringList parts = toQt(filter).split('|');
  QStringList entries;
  for (int k = 0; k + 1 < parts.size(); k += 2) {
    QString patterns = parts[k + 1];
    patterns.replace(';', ' ');
    entries << parts[k].trimmed() + " (" + patterns + ")";
  }
  return entries.join(";;");
}

DialogResult QtPlatform::showMessage(const MessageRequest& request) {
  // A set hook answers instead, with no sync, dialog or cursor change.
  if (messageHook) return messageHook(request);
  syncAllViews();
  QMessageBox box(messageParent(request.owner));
  box.setWindowTitle(toQt(request.title));
  box.setText(toQt(request.text));
  switch (request.icon) {
    case MessageIcon::Error:
      box.setIcon(QMessageBox::Critical);
      break;
    case MessageIcon::Question:
      box.setIcon(QMessageBox::Question);
      break;
    case MessageIcon::Warning:
      box.setIcon(QMessageBox::Warning);
      break;
    case MessageIcon::Information:
      box.setIcon(QMessageBox::Information);
      break;
    case MessageIcon::None:
      break;
  }
  QPushButton* yes = nullptr;
  QPushButton* no = nullptr;
  QPushButton* cancel = nullptr;
  QPushButton* ok = nullptr;
  switch (request.buttons) {
    case MessageButtons::Ok:
      ok = box.addButton("OK", QMessageBox::AcceptRole);
      break;
    case MessageButtons::YesNoCancel:
      yes = box.addButton("Tak", QMessageBox::YesRole);
      no = box.addButton("Nie", QMessageBox::NoRole);
      cancel = box.addButton("Anuluj", QMessageBox::RejectRole);
      break;
    case MessageButtons::YesNo:
      yes = box.addButton("Tak", QMessageBox::YesRole);
      no = box.addButton("Nie", QMessageBox::NoRole);
      break;
  }
  // A default or escape button is set only if the box has that button; an Ok box gets neither
  // here.
  if (request.defaultButton == DialogResult::No && no) box.setDefaultButton(no);
  if (request.defaultButton == DialogResult::Yes && yes) box.setDefaultButton(yes);
  if (cancel)
    box.setEscapeButton(cancel);
  else if (no)
    box.setEscapeButton(no);
  // The wait cursor comes off while the box waits for the user and goes back on afterwards; busy_
  // stays true throughout.
  const bool wasBusy = busy_;
  if (wasBusy) QApplication::restoreOverrideCursor();
  box.exec();
  if (wasBusy) QApplication::setOverrideCursor(Qt::WaitCursor);
  // When clicked is none of the listed buttons, YesNo reads as No, Ok as Ok and YesNoCancel as
  // Cancel. The "&& yes" style checks stop a null clicked from matching a button pointer that is
  // also null.
  const auto* clicked = box.clickedButton();
  if (clicked == yes && yes) return DialogResult::Yes;
  if (clicked == no && no) return DialogResult::No;
  if (clicked == ok && ok) return DialogResult::Ok;
  if (request.buttons == MessageButtons::YesNo) return DialogResult::No;
  return request.buttons == MessageButtons::Ok ? DialogResult::Ok : DialogResult::Cancel;
}

namespace {

// A proposed name with a folder part is used as it stands. A bare name is joined to initialFolder,
// so folder /x and name a.txt give /x/a.txt. With no proposed name, the folder alone is used.
QString startPath(const FileDialogRequest& request) {
  std::filesystem::path p = request.initialFolder;
  if (!request.proposedName.empty()) {
    const std::filesystem::path proposed(request.proposedName);
    p = proposed.has_parent_path() ? proposed : request.initialFolder / proposed;
  }
  return toQt(p.string());
}

}  // namespace

std::optional<std::filesystem::path> QtPlatform::chooseOpenFile(const FileDialogRequest& request) {
  if (fileDialogHook) return fileDialogHook(request, false);
  syncAllViews();
  const QString name = QFileDialog::getOpenFileName(mainWidget_, toQt(request.title),
                                                    startPath(request), qtFilter(request.filter));
  if (name.isEmpty()) return std::nullopt;
  return std::filesystem::path(fromQt(name));
}

std::optional<std::filesystem::path> QtPlatform::chooseSaveFile(const FileDialogRequest& request) {
  if (fileDialogHook) return fileDialogHook(request, true);
  syncAllViews();
  QFileDialog dialog(mainWidget_, toQt(request.title), startPath(request),
                     qtFilter(request.filter));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // The program asks its own overwrite question, after forcing the extension.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  // Qt adds this suffix when the chosen name has none.
  if (!request.defaultExtension.empty()) dialog.setDefaultSuffix(toQt(request.defaultExtension));
  if (!request.proposedName.empty()) {
    // Only the file name is preselected; the folder comes from startPath.
    dialog.selectFile(toQt(std::filesystem::path(request.proposedName).filename().string()));
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return std::filesystem::path(fromQt(dialog.selectedFiles().front()));
}

void QtPlatform::setBusyCursor(bool busy) {
  // Qt stacks override cursors, so an unchanged state returns early to keep each set paired with
  // exactly one restore.
  if (busy == busy_) return;
  busy_ = busy;
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

void QtPlatform::processPendingEvents() {
  // A long loop calls this for every unit of work; the window is repainted and input handled
  // about 30 times a second, which keeps "Przerwij" responsive without slowing the loop.
  if (sinceEvents_.elapsed() < 33) return;
  sinceEvents_.restart();
  syncAllViews();
  QApplication::processEvents();
}

void QtPlatform::beep() { QApplication::beep(); }

std::optional<std::string> QtPlatform::clipboardText() {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  if (!data || !data->hasText()) return std::nullopt;
  return fromQt(data->text());
}

void QtPlatform::setClipboardText(const std::string& text) {
  QApplication::clipboard()->setText(toQt(text));
}

void QtPlatform::setApplicationTitle(const std::string& title) {
  if (mainWidget_) mainWidget_->setWindowTitle(toQt(title));
}

void QtPlatform::minimizeApplication() {
  // Every window of the program goes, not the main window alone; dialogs go with their owners,
  // and tool tips and menus are no windows to minimise.
  minimized_.clear();
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->isVisible() && w->windowType() == Qt::Window && !w->isMinimized()) {
      minimized_.emplace_back(w);
      w->showMinimized();
    }
  }
}

bool QtPlatform::startProgram(const std::filesystem::path& executable,
                              const std::string& parameters,
                              const std::filesystem::path& workingFolder) {
  // The parameter string is split as a shell would, so quoted parts keep their spaces. The program
  // runs detached, and false means it did not start.
  return QProcess::startDetached(toQt(executable.string()),
                                 QProcess::splitCommand(toQt(parameters)),
                                 toQt(workingFolder.string()));
}

void QtPlatform::restoreApplication() {
  // std::exchange empties the list before the loop. Each QPointer turns null if its window was
  // deleted meanwhile, and null entries are skipped.
  for (const QPointer<QWidget>& w : std::exchange(minimized_, {})) {
    if (w && w != mainWidget_) showRestored(*w);
  }
  // The main window last, so that it comes up on top.
  if (mainWidget_) showRestored(*mainWidget_);
}

// A local event loop quits on a single-shot timer. User input is held back during the wait, while
// paint and timer events still run.
void QtPlatform::pause(int milliseconds) {
  syncAllViews();
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void QtPlatform::showModal(Form& form) {
  form.visible = true;
  // The windows behind show what the command did before it opened the dialog (commands
  // disabled, say).
  syncAllViews();
  if (auto it = views_.find(&form); it != views_.end()) it->second->runModal();
  // visible drops back once runModal returns, and every view then shows what the dialog changed.
  form.visible = false;
  syncAllViews();
}

void QtPlatform::showModeless(Form& form) {
  form.visible = true;
  // A form with no registered view only gets its visible flag set.
  if (auto it = views_.find(&form); it != views_.end()) it->second->showModeless();
}

void QtPlatform::closeForm(Form& form) {
  form.visible = false;
  if (auto it = views_.find(&form); it != views_.end()) it->second->closeView();
}

QWidget* QtPlatform::messageParent(const Form* owner) const {
  // The window that asks, while it is on the screen: right after another box or a file dialog
  // closes, the active window may be none, or another window.
  if (auto it = views_.find(owner); owner && it != views_.end()) {
    // views_ holds FormView pointers, so dynamic_cast is used to reach the widget; a view that is
    // not a visible QWidget is passed over.
    if (auto* widget = dynamic_cast<QWidget*>(it->second); widget && widget->isVisible()) {
      return widget;
    }
  }
  // Without one, a modal dialog that runs is the asker (its command reads a file, say); the
  // active window is only a guess.
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  // mainWidget_ is a QPointer, so if no main window was set, or it has been deleted, this yields
  // null and the box has no parent.
  return QApplication::activeWindow() ? QApplication::activeWindow() : mainWidget_.data();
}

void QtPlatform::registerView(Form& form, FormView& view) { views_[&form] = &view; }

void QtPlatform::unregisterView(Form& form) { views_.erase(&form); }

void QtPlatform::syncAllViews() {
  for (auto& [form, view] : views_) view->syncFromModel();
}

}  // namespace merilon::qt
