// The application object: Qt's, with what this program asks of it.
//
// - The program's icon, which every window of the program shows in its
//   title bar (the About dialog has none of its own).
// - The id of its desktop entry, by which a desktop (Wayland's above all)
//   matches the windows to the entry's name and icon.
// - The program sets no title of its own: the boxes take theirs from the
//   program file's name (AppTitle.h).
// - No settings kept between runs, Qt's own included (NoSettings.h).
// - A last guard behind RunHandler (FailureHandler.h): should an event
//   handler ever let an exception escape, notify hands it to the same
//   failure handler instead of letting it end the program.
//
//   int main(int argc, char **argv) {
//     tw::Application app(argc, argv);
//     ...
//     return app.exec();
//   }
#pragma once

#include <QApplication>

namespace tw {

// The application id: the name of the desktop entry (without ".desktop"),
// of the installed icons and of the AppStream metadata.
inline constexpr char kDesktopId[] = "org.tidewell.Tidewell";

class Application : public QApplication {
  Q_OBJECT

 public:
  Application(int &argc, char **argv);

  bool notify(QObject *receiver, QEvent *event) override;
};

}  // namespace tw
