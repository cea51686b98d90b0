/*
 * Runs the X tools xprop, xwininfo and xdotool as child processes and parses their text output
 * into a window's client rectangle, its frame margins and the work area. Run blocks until its tool
 * ends, while Xdotool only starts one and leaves it running. SettledViewOf polls ViewOf until two
 * readings in a row agree and match Qt's geometry.
 */
#include "WindowManagerView.h"

#include <QApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QWindow>

#include <utility>

#include <gtest/gtest.h>

#include "../GuiSupport.h"
#include "app/qt/ScreenPlacement.h"

namespace tw::test {

QString Run(const QString &program, const QStringList &arguments) {
  QProcess process;
  process.start(program, arguments);
  // A tool that does not end within kDeadlineMs or exits non-zero gives an empty string.
  if (!process.waitForFinished(kDeadlineMs) || process.exitCode() != 0) return {};
  return QString::fromLocal8Bit(process.readAllStandardOutput());
}

void Xdotool(const QStringList &arguments) {
  // Parented to qApp and deleted on finish, so the process outlives this call and runs while the
  // event loop does.
  auto *process = new QProcess(qApp);
  QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
  process->start(QStringLiteral("xdotool"), arguments);
  EXPECT_TRUE(process->waitForStarted(kDeadlineMs)) << "xdotool did not start";
}

WId InputFocus() {
  // Empty output converts to 0.
  return Run(QStringLiteral("xdotool"), {"getwindowfocus"}).trimmed().toULongLong();
}

namespace {

// The numbers of an xprop line "NAME(CARDINAL) = 1, 20, 1, 5".
QList<int> Cardinals(const QString &line) {
  QList<int> numbers;
  const int equals = line.indexOf('=');
  if (equals < 0) return numbers;
  // "NAME(CARDINAL) = 1, 20, 1, 5" gives {1, 20, 1, 5}.
  for (const QString &part : line.mid(equals + 1).split(',')) {
    bool ok = false;
    const int number = part.trimmed().toInt(&ok);
    // One part that is not a number empties the whole result.
    if (!ok) return {};
    numbers << number;
  }
  return numbers;
}

int Field(const QString &info, const char *name) {
  const QRegularExpression pattern(QString::fromLatin1(name) + QStringLiteral(":\\s*(-?\\d+)"));
  const QRegularExpressionMatch match = pattern.match(info);
  // A missing field gives -1.
  return match.hasMatch() ? match.captured(1).toInt() : -1;
}

}  // namespace

std::optional<WindowManagerView> ViewOf(WId window) {
  const QString id = QString::number(window);
  const QList<int> extents =
      Cardinals(Run(QStringLiteral("xprop"), {"-id", id, "_NET_FRAME_EXTENTS"}));
  if (extents.size() != 4) return std::nullopt;
  const QString info = Run(QStringLiteral("xwininfo"), {"-id", id});
  const QRect client(Field(info, "Absolute upper-left X"), Field(info, "Absolute upper-left Y"),
                     Field(info, "Width"), Field(info, "Height"));
  if (info.isEmpty() || client.width() <= 0) return std::nullopt;
  // xprop lists left, right, top, bottom, while QMargins takes left, top, right, bottom.
  return WindowManagerView{client, QMargins(extents[0], extents[2], extents[1], extents[3])};
}

std::optional<WindowManagerView> SettledViewOf(QWidget *window) {
  std::optional<WindowManagerView> view;
  std::optional<WindowManagerView> before;
  WaitUntil([&] {
    const QWindow *handle = window->windowHandle();
    if (handle == nullptr || !handle->isExposed() || PlacementPending(window)) return false;
    // before keeps the last reading, so the check below needs two equal readings in a row.
    before = std::exchange(view, ViewOf(window->winId()));
    if (!view) return false;
    // Exact but for rounding: one of Qt's pixels is scale pixels of the screen.
    const qreal scale = window->devicePixelRatio();
    // At scale 2, Qt's 100,50 is 200,100 here, and the client must lie within 2 pixels of it.
    const QPoint placed = window->geometry().topLeft() * scale;
    return (view->client.topLeft() - placed).manhattanLength() < scale && before == view;
  });
  return view;
}

std::optional<QRect> WorkArea() {
  const QList<int> area = Cardinals(Run(QStringLiteral("xprop"), {"-root", "_NET_WORKAREA"}));
  // _NET_WORKAREA has four numbers per desktop, and only the first desktop's are taken.
  if (area.size() < 4) return std::nullopt;
  return QRect(area[0], area[1], area[2], area[3]);
}

}  // namespace tw::test
