// The floor under the start-up figures: a Qt Widgets program that shows one empty main
// window and ends after its first paint, without the way out of a normal end, as quillmere does
// under QM_EXIT_AFTER_FIRST_PAINT.
// What quillmere takes beyond this is its own.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>
#include <cstdlib>

namespace {

class TFloorWindow : public QMainWindow {
 protected:
  void paintEvent(QPaintEvent* event) override {
    QMainWindow::paintEvent(event);
    QTimer::singleShot(0, qApp, [] { std::_Exit(0); });
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  TFloorWindow window;
  window.resize(632, 488);
  window.show();
  return application.exec();
}
