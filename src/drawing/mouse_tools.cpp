// The tool machine of the drawing window: the arming commands, the surface's mouse events and
// the end of each gesture.
#include <cmath>
#include <cstdlib>

#include "drawing/drawing_window.h"
#include "platform/number_text.h"
#include "points/numeric_helpers.h"
#include "shell/program.h"

namespace merilon {
namespace {

std::string fixed2(double v) { return formatFixed(v, 2); }

}  // namespace

// Returns true when no tool holds the window; it refuses only while toolBusy is set. The point
// window's coordinate pick sets toolBusy, and its finish or a right-button press during the pick
// clears it.
bool TGRAFIKA::toolsFree() {
  if (!toolBusy) return true;
  showMessage(platform(), *this, MessageIcon::Error, MessageButtons::Ok, "Działanie nie zakończone",
              "Nie można wybrać nowej funkcji, przed zakończeniem poprzedniej");
  return false;
}

// The screen y is turned over with viewHeight before the conversion, because screenToWorld takes y
// counted upward. The clipboard gets "x,y,0", with zero for the height.
void TGRAFIKA::showPointCoordinates(int x, int y) {
  const WorldPoint p = view.screenToWorld(x, view.viewHeight - y);
  setStatus("Współrzędne wskazanego punktu x=" + fixed2(p.x) + " y=" + fixed2(p.y));
  platform().setClipboardText(fixed2(p.x) + "," + fixed2(p.y) + "," + fixed2(0));
}

// The clipboard text puts the chainage first, then "odl=" with the offset, then x and y, each with
// two decimals.
void TGRAFIKA::showChainage(double chainage, double offset, double x, double y) {
  setStatus("Współrzędne wskazanego punktu X=" + fixed2(x) + ", Y=" + fixed2(y) +
            ", odległość=" + fixed2(offset) + ", pikietaż rzutu=" + fixed2(chainage));
  platform().setClipboardText(fixed2(chainage) + ", odl=" + fixed2(offset) + " x=" + fixed2(x) +
                              " y=" + fixed2(y));
}

// The mode is the state the next mouse press is read in. The command code need not equal the mode:
// moving is mode 8 but command 5.
void TGRAFIKA::arm(int mode, int command, CursorShape cursor, const std::string& status) {
  toolMode = mode;
  lastCommand = command;
  surfaceCursor = cursor;
  setStatus(status);
}

// --- Arming --------------------------------------------------------------------------------------

void TGRAFIKA::WybierzOknoClick() {
  // The press turns mode 4 into 44, and the drag then holds a frame kept to the view's aspect
  // until release.
  arm(4, 4, CursorShape::PointingHand,
      "Wskaż jeden z narożników i wskaż obszaru do wyswietlenia na ekranie");
  BUTTONY(4);
}

void TGRAFIKA::PrzesunClick() {
  // The press turns mode 8 into 88, and the drag then moves a frame of the view's size until
  // release.
  arm(8, 5, CursorShape::SizeAll,
      "Wskaż punkt zaczepienia i przesuń obszar wyswietlania na ekranie");
  BUTTONY(6);
}

void TGRAFIKA::ToolButton9Click() {
  // The press turns mode 14 into 1414; the rubber line then follows the mouse until release.
  arm(14, 9, CursorShape::Help,
      "Wskaż punkt początkowy i końcowy linii, która ma być równoległa do dolnej krawędzi "
      "ekranu");
  BUTTONY(9);
}

// No toolsFree check here. processPendingEvents lets the wait cursor and its text show before the
// cross replaces them. The tolerance set here is ten times the default 0.00005.
void TGRAFIKA::ToolButton25Click() {
  toolMode = 10;
  lastCommand = 10;
  generationTolerance = 0.0005;
  surfaceCursor = CursorShape::Wait;
  setStatus("Zaczekaj na kursor typu krzyżyk");
  platform().processPendingEvents();
  surfaceCursor = CursorShape::Cross;
  setStatus("Wciśnij i przytrzymując lewy klawisz myszy wskaż interesujący Cię punkt");
}

void TGRAFIKA::ToolButton23Click() {
  if (!toolsFree()) return;
  arm(13, 13, CursorShape::Help, "Wskaż punkt do edycji lub wstawienia");
}

// Modes above 20000 belong to the point tools: the mouse events go to pointTools' own handlers,
// and without pointTools the next press drops the mode to 0.
void TGRAFIKA::ToolButton24Click() {
  if (!toolsFree()) return;
  arm(20048, 12, CursorShape::Help,
      "Kliknij lewym klawiszem myszy przy trasie i następnie drugi raz w punkt, którego pikietaż "
      "rzutu chcesz poznać");
}

void TGRAFIKA::ToolButton34Click() {
  if (!toolsFree()) return;
  arm(20046, 15, CursorShape::Help, "Wskaż punkt, od którego mierzyć odległość");
}

// The press in mode 36 takes the first point and goes to 3636 for the second one.
void TGRAFIKA::ToolButton36Click() {
  if (!toolsFree()) return;
  arm(36, 36, CursorShape::Help, "Wskaż pierwszy punkt do generowania nowego punktu");
  BUTTONY(36);
}

// The window is redrawn whether or not pointTools exists.
void TGRAFIKA::ToolButton35Click() {
  lastCommand = 35;
  if (pointTools) pointTools->searchPoint();
  redraw();
}

void TGRAFIKA::ToolButton28Click() {
  TFormParam_rysow& dialog = program_.FormParam_rysow;
  dialog.FormActivate();
  platform().showModal(dialog);
  dialog.FormClose();
}

void TGRAFIKA::ToolButton26Click() {
  toolMode = 0;
  lastCommand = 11;
  setStatus("Wyświetl wygenerowane poprzeczki terenu");
  TFormPrzekroje& viewer = program_.FormPrzekroje;
  // The .TER file of this run's section generation comes first. A file dialog is shown only when
  // there is none or its file is gone.
  std::string ter = program_.FormPoprzeczka.lastTerFileName;
  if (ter.empty() || !fileExists(ter)) {
    // No sections generated in this run (or their file is gone): the user names a .TER file.
    const auto chosen = viewer.chooseFile();
    ter = chosen ? chosen->string() : std::string();
  }
  if (!ter.empty()) {
    const std::filesystem::path folder = program_.main.programFolder;
    const std::filesystem::path exe = folder / kVordaExecutable;
    if (!fileExists(exe)) {
      // Without the road-design program the sections are shown by the program's own viewer.
      viewer.showFile(ter);
    } else {
      platform().minimizeApplication();
      // The path is quoted so that a name with spaces reaches the program as one argument.
      platform().startProgram(exe, "\"" + ter + "\"", folder);
      surfaceCursor = CursorShape::Default;
      platform().restoreApplication();
    }
  }
  setStatus("");
}

void TGRAFIKA::Danetrasyiprzekrojw1Click() {
  program_.FormPoprzeczka.Button1.enabled = false;
  runCrossSectionCommand(program_, program_.FormPoprzeczka, true);
}

void TGRAFIKA::Zapiszpunkty1Click() {
  runCrossSectionCommand(program_, program_.FormPoprzeczka, true);
}

void TGRAFIKA::Generujprzekrojepoprzeczne1Click() {
  runCrossSectionCommand(program_, program_.FormPoprzeczka, false);
}

// The check mark is updated on every main-menu item that runs NearestOnly.
void TGRAFIKA::Wskazujpunkttylkonajbliszy1Click() {
  nearestOnly = !nearestOnly;
  for (MenuItem& m : mainMenu) {
    if (m.command == DrawingCommand::NearestOnly) m.checked = nearestOnly;
  }
}

// The window's own close handling runs before the platform closes the form.
void TGRAFIKA::Zamknijoknorysunku1Click() {
  FormClose();
  platform().closeForm(*this);
}

// --- Mouse ---------------------------------------------------------------------------------------

void TGRAFIKA::EKRANMouseDown(MouseButton button, bool shift, int x, int y) {
  // The middle button pans in any tool mode and leaves the tool state as it is; only an armed
  // print at scale is dropped.
  if (button == MouseButton::Middle) {
    cancelPrintAtScale();
    panning = true;
    panStart = panLast = {x, y};
    return;
  }
  // Without pointTools the mode falls to 0, so the press reaches the idle reset at the end.
  if (toolMode > 20000) {
    if (pointTools) {
      pointTools->mouseDown(button, shift, x, y);
      return;
    }
    toolMode = 0;
  }
  // The mode before this press decides whether the idle reset clears the status line.
  const int armed = toolMode;
  if (button == MouseButton::Right) {
    cancelPrintAtScale();
    // The right button cancels every stage that waits for a click: an armed tool, the second
    // point of a generation, the point window's coordinate pick and the rotation line being
    // drawn. A zoom window or move frame being dragged ends below without effect.
    if (toolMode == 1414) {
      target.drawRubberLine(dragStart.x, dragStart.y, dragEnd.x, dragEnd.y, PenMode::NotXor);
      if (target.canvas) target.canvas->present();
    }
    if (toolMode == 9001) toolBusy = false;
    if (toolMode == 3636) redraw();  // the first point's ring goes
    // Modes below 44 are armed tools still waiting for their first press. The dragging modes 44,
    // 88 and 1010 end in their cases below, while 99 and 90019001 are left as they are.
    if (toolMode < 44 || toolMode == 3636 || toolMode == 9001 || toolMode == 1414) toolMode = 0;
  }
  // A point tool armed before a long command of the main window started stays armed, but its
  // click would change the points under the running command: it waits for the command to end.
  const bool changesPoints =
      toolMode == 13 || toolMode == 36 || toolMode == 3636 || toolMode == 9001;
  if (changesPoints && program_.main.commandRunning()) {
    platform().beep();
    return;
  }
  switch (toolMode) {
    case 4:
      target.rubberPen();
      dragStart = dragEnd = {x, y};
      toolMode = 44;
      break;
    case 8:
      target.rubberPen();
      dragStart = {x, y};
      // The offset makes each move put the frame's corner at (x - pressX, y + viewHeight -
      // pressY).
      dragOffset = {-x, view.viewHeight - y};
      dragEnd = {0, 0};
      frameEnd = {view.viewWidth, -view.viewHeight};
      toolMode = 88;
      break;
    case 9:
      target.rubberPen();
      dragStart = {x, y};
      dragOffset = {0, view.viewHeight};
      dragEnd = {0, 0};
      // The print frame keeps the page's ground size in pixels, printFrameWidth by
      // printFrameHeight.
      frameEnd = {printFrameWidth, -printFrameHeight};
      toolMode = 99;
      break;
    case 10:
      dragStart = {x, y};
      toolMode = 1010;
      showPointCoordinates(x, y);
      break;
    // This tool is one shot: it returns to idle after one press, and the window is redrawn only
    // when pointTools reports a change.
    case 13:
      if (pointTools && pointTools->editOrInsertPoint(x, y)) redraw();
      toolMode = 0;
      surfaceCursor = CursorShape::Default;
      break;
    case 14:
      target.rubberPen();
      dragStart = dragEnd = {x, y};
      toolMode = 1414;
      setStatus("Puść klawisz myszy, wskazując koniec linii kierunkowej");
      break;
    case 36:
      if (!pointTools) {
        toolMode = 0;
      } else if (pointTools->pickFirstGenerationPoint(x, y)) {
        surfaceCursor = CursorShape::Default;
        toolMode = 3636;
        setStatus("Wskaż drugi punkt do generowania nowego punktu");
      }
      break;
    case 3636:
      if (!pointTools) {
        toolMode = 0;
      } else if (pointTools->pickSecondGenerationPoint(x, y)) {
        redraw();
        toolMode = 0;
      }
      surfaceCursor = CursorShape::Default;
      break;
    // This is a second press during the zoom drag, such as the right button. The frame is drawn
    // with the Copy pen and the tool ends without zooming, because the release then finds mode 0.
    case 44:
      target.Okno(dragStart.x, dragStart.y, dragEnd.x, dragEnd.y, PenMode::NotXor);
      aspectCorner(dragStart.x, dragStart.y, x, y, view.aspect, dragEnd.x, dragEnd.y);
      target.Okno(dragStart.x, dragStart.y, dragEnd.x, dragEnd.y, PenMode::Copy);
      toolMode = 0;
      break;
    case 88:
      target.Okno(dragEnd.x, dragEnd.y, frameEnd.x, frameEnd.y, PenMode::Copy);
      toolMode = 0;
      break;
    case 1010:
      surfaceCursor = CursorShape::Default;
      toolMode = 0;
      break;
    // A press during the print frame draws it with the Copy pen. The mode stays 99, so the release
    // still reaches finishPrintFrame.
    case 99:
      target.Okno(dragEnd.x, dragEnd.y, frameEnd.x, frameEnd.y, PenMode::Copy);
      break;
    case 1414:
      dragEnd = {x, y};
      target.drawRubberLine(dragStart.x, dragStart.y, dragEnd.x, dragEnd.y, PenMode::Copy);
      break;
    case 9001:
      if (pointTools) {
        const WorldPoint p = view.screenToWorld(x, view.viewHeight - y);
        target.drawPointMarker(7, p.x, p.y);
        if (target.canvas) target.canvas->present();
        pointTools->coordinatePicked(p.x, p.y);
        // Above 20000 the following mouse events go to pointTools; the point window's finish sets
        // the mode back to 0.
        toolMode = 90019001;
        setStatus("");  // the pick's request is answered
      } else {
        toolMode = 0;
      }
      break;
    default:
      break;
  }
  if (toolMode == 0) {
    target.restorePen();
    BUTTONY(0);
    surfaceCursor = CursorShape::Default;
    // The tool's request goes with the tool. (The release, which clears the line too, may
    // never come: a question asked during the press takes it.)
    if (armed != 0) setStatus("");
  }
}

void TGRAFIKA::EKRANMouseMove(bool shift, int x, int y) {
  if (panning) {
    // The drawing follows the hand.
    view.moveBy(panLast.x - x, panLast.y - y);
    panLast = {x, y};
    redraw();
    return;
  }
  if (toolMode > 20000) {
    if (pointTools) pointTools->mouseMove(shift, x, y);
    return;
  }
  switch (toolMode) {
    case 1010:
      showPointCoordinates(x, y);
      break;
    case 44:
      // Drawing the same frame again with NotXor restores the pixels under it. The old frame is
      // erased this way before the new one is drawn.
      target.Okno(dragStart.x, dragStart.y, dragEnd.x, dragEnd.y, PenMode::NotXor);
      aspectCorner(dragStart.x, dragStart.y, x, y, view.aspect, dragEnd.x, dragEnd.y);
      target.Okno(dragStart.x, dragStart.y, dragEnd.x, dragEnd.y, PenMode::NotXor);
      break;
    case 88:
      target.Okno(dragEnd.x, dragEnd.y, frameEnd.x, frameEnd.y, PenMode::NotXor);
      // In an 800 x 600 view, a press at (100,200) followed by a move to (150,260) gives corners
      // (50,660) and (850,60).
      dragEnd = {x + dragOffset.x, y + dragOffset.y};
      frameEnd = {dragEnd.x + view.viewWidth, dragEnd.y - view.viewHeight};
      target.Okno(dragEnd.x, dragEnd.y, frameEnd.x, frameEnd.y, PenMode::NotXor);
      break;
    case 99:
      target.Okno(dragEnd.x, dragEnd.y, frameEnd.x, frameEnd.y, PenMode::NotXor);
      dragEnd = {x, y};
      frameEnd = {x + printFrameWidth, y - printFrameHeight};
      target.Okno(dragEnd.x, dragEnd.y, frameEnd.x, frameEnd.y, PenMode::NotXor);
      break;
    case 1414:
      target.drawRubberLine(dragStart.x, dragStart.y, dragEnd.x, dragEnd.y, PenMode::NotXor);
      dragEnd = {x, y};
      target.drawRubberLine(dragStart.x, dragStart.y, dragEnd.x, dragEnd.y, PenMode::NotXor);
      break;
    default:
      // Idle moves return here, so nothing is presented.
      return;
  }
  if (target.canvas) target.canvas->present();
}

void TGRAFIKA::EKRANMouseUp(MouseButton button, bool, int x, int y) {
  if (button == MouseButton::Middle) {
    if (panning) {
      panning = false;
      // A click with no motion adds no history entry.
      if (panStart.x != x || panStart.y != y || panLast.x != panStart.x ||
          panLast.y != panStart.y) {
        history.pushView(view);
      }
    }
    return;
  }
  // Measuring and projecting keep their result on the status line after the click.
  if (toolMode > 20000 && pointTools) return;
  switch (toolMode) {
    case 44:
      // The mode is cleared first, so that finishZoomWindow returns to idle even when the zoom is
      // refused.
      toolMode = 0;
      // The rubber band goes, whether the window zooms or not.
      target.Okno(dragStart.x, dragStart.y, dragEnd.x, dragEnd.y, PenMode::NotXor);
      // The release point becomes the second corner, kept to the view's aspect.
      aspectCorner(dragStart.x, dragStart.y, x, y, view.aspect, dragEnd.x, dragEnd.y);
      finishZoomWindow();
      break;
    case 88:
      toolMode = 0;
      finishMove(x, y);
      break;
    case 99:
      // The mode is left alone here; finishPrintFrame decides what follows the print frame.
      finishPrintFrame(x, y);
      break;
    case 1010:
      toolMode = 0;
      break;
    case 1414:
      target.drawRubberLine(dragStart.x, dragStart.y, dragEnd.x, dragEnd.y, PenMode::NotXor);
      dragEnd = {x, y};
      toolMode = 0;
      setStatus("Wybrano kąt");
      finishRotation();
      break;
    default:
      break;
  }
  // Every release that reaches this line blanks the status line with one space, including "Wybrano
  // kąt" set just above.
  setStatus(" ");
  if (toolMode == 0) {
    surfaceCursor = CursorShape::Default;
    target.restorePen();
  }
}

void TGRAFIKA::EKRANMouseWheel(int steps, int x, int y) {
  if (steps == 0) return;
  cancelPrintAtScale();
  const double f = steps > 0 ? params.zoomInFactor : params.zoomOutFactor;
  // With steps = 3 the factor is applied three times about (x, y), followed by one redraw and one
  // history entry.
  for (int k = std::abs(steps); k > 0; --k) view.zoomAboutPixel(f, x, y);
  redraw();
  history.pushView(view);
}

void TGRAFIKA::finishZoomWindow() {
  // A refused window leaves the view and the history unchanged.
  if (!view.zoomToWindow(dragStart.x, dragStart.y, dragEnd.x, dragEnd.y)) {
    BUTTONY(0);
    return;
  }
  redraw();
  history.pushView(view);
}

void TGRAFIKA::finishMove(int x, int y) {
  // The view moves by the press-to-release displacement in pixels.
  view.moveBy(x - dragStart.x, y - dragStart.y);
  redraw();
  history.pushView(view);
}

void TGRAFIKA::finishRotation() {
  const int x1 = dragStart.x, y1 = dragStart.y, x2 = dragEnd.x, y2 = dragEnd.y;
  // A line shorter than 10 px on both axes is ignored: (100,100) to (108,95) changes nothing.
  if (std::abs(x1 - x2) < 10 && std::abs(y1 - y2) < 10) return;
  view.previousAngle = view.angle;
  const WorldPoint a = view.screenToWorld(x1, view.viewHeight - y1);
  const WorldPoint b = view.screenToWorld(x2, view.viewHeight - y2);
  const double oldAngle = view.angle;
  // The angle is taken in world units between the two ends, so it already allows for the current
  // rotation.
  view.angle = std::atan2(b.y - a.y, b.x - a.x);
  TFormRysowan_obrot& dialog = program_.FormRysowan_obrot;
  dialog.FormActivate();
  platform().showModal(dialog);
  // The dialog may change the angle. If it equals the angle saved before the dialog, the view is
  // left as it was.
  if (view.angle == view.previousAngle) return;
  const double chosen = view.angle;
  view.angle = oldAngle;  // the centre is taken with the old view
  view.rotateAboutCentre(chosen);
  extent.extentValid = false;
  redraw();
  history.pushView(view);
}

}  // namespace merilon
