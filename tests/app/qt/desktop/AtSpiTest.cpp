// The window and a box as a screen reader meets them: over AT-SPI, the
// desktop's accessibility bus, through Qt's bridge. scripts/test-desktop
// runs this in a D-Bus session of its own, with Qt's bridge always on
// (QT_LINUX_ACCESSIBILITY_ALWAYS_ON), where at-spi2-core is installed;
// elsewhere the test is skipped.
#include <QAccessible>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusReply>
#include <QDBusVariant>
#include <QPushButton>

#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "../GuiSupport.h"
#include "WindowManagerView.h"
#include "app/qt/AppTitle.h"
#include "app/qt/BoxDialog.h"
#include "app/qt/Program.h"
#include "app/qt/Unit1.h"

namespace tw {
namespace {

using test::WaitUntil;

struct Node {
  QString service;
  QString path;
};

// What a screen reader reads of one object.
struct Seen {
  std::string role;
  std::string name;
  std::string description;
  friend auto operator<=>(const Seen &, const Seen &) = default;
};

// The accessibility bus, as the session's bus tells its address.
std::optional<QDBusConnection> AccessibilityBus() {
  QDBusMessage ask = QDBusMessage::createMethodCall(
      QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
      QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
  const QDBusReply<QString> address = QDBusConnection::sessionBus().call(ask);
  if (!address.isValid()) return std::nullopt;
  QDBusConnection bus = QDBusConnection::connectToBus(address.value(), "tidewell-test-at-spi");
  if (!bus.isConnected()) return std::nullopt;
  return bus;
}

// A call answered by this very program: the event loop runs meanwhile, so
// that Qt's bridge can answer it.
QVariant Ask(const QDBusConnection &bus, const Node &node, const QString &interface,
             const QString &method, const QVariantList &arguments = {}) {
  QDBusMessage message = QDBusMessage::createMethodCall(node.service, node.path, interface, method);
  message.setArguments(arguments);
  const QDBusPendingCall pending = bus.asyncCall(message, test::kDeadlineMs);
  WaitUntil([&] { return pending.isFinished(); });
  const QDBusMessage reply = pending.reply();
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
  return reply.arguments().first();
}

const QString kAccessible = QStringLiteral("org.a11y.atspi.Accessible");

std::vector<Node> Children(const QDBusConnection &bus, const Node &node) {
  std::vector<Node> children;
  const QVariant answer = Ask(bus, node, kAccessible, QStringLiteral("GetChildren"));
  if (!answer.canConvert<QDBusArgument>()) return children;
  const QDBusArgument list = answer.value<QDBusArgument>();
  list.beginArray();
  while (!list.atEnd()) {
    QString service;
    QDBusObjectPath path;
    list.beginStructure();
    list >> service >> path;
    list.endStructure();
    children.push_back({service, path.path()});
  }
  list.endArray();
  return children;
}

std::string Property(const QDBusConnection &bus, const Node &node, const char *name) {
  const QVariant answer =
      Ask(bus, node, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
          {kAccessible, QString::fromLatin1(name)});
  return answer.value<QDBusVariant>().variant().toString().toStdString();
}

// The role as its number (AtspiRole) and its name: "alert message 2".
Seen SeenOf(const QDBusConnection &bus, const Node &node) {
  const QString role =
      Ask(bus, node, kAccessible, QStringLiteral("GetRoleName")).toString() + " " +
      QString::number(Ask(bus, node, kAccessible, QStringLiteral("GetRole")).toUInt());
  return {role.toStdString(), Property(bus, node, "Name"), Property(bus, node, "Description")};
}

// Everything of this program a screen reader finds, from the desktop down.
std::set<Seen> ProgramOverAtSpi(const QDBusConnection &bus) {
  std::set<Seen> seen;
  const QString ownName = QStringLiteral("app_desktop_tests");
  std::vector<Node> todo;
  for (const Node &app : Children(bus, {QStringLiteral("org.a11y.atspi.Registry"),
                                        QStringLiteral("/org/a11y/atspi/accessible/root")})) {
    if (Property(bus, app, "Name") == ownName.toStdString()) todo.push_back(app);
  }
  while (!todo.empty() && seen.size() < 500) {
    const Node node = todo.back();
    todo.pop_back();
    seen.insert(SeenOf(bus, node));
    for (const Node &child : Children(bus, node)) todo.push_back(child);
  }
  return seen;
}

// Whether the program showed an object so; when not, what it showed.
::testing::AssertionResult Has(const std::set<Seen> &seen, const Seen &wanted) {
  if (seen.count(wanted) > 0) return ::testing::AssertionSuccess();
  ::testing::AssertionResult failure = ::testing::AssertionFailure();
  failure << "no " << wanted.role << " \"" << wanted.name << "\" (\"" << wanted.description
          << "\") among:";
  for (const Seen &one : seen)
    failure << "\n  " << one.role << " \"" << one.name << "\" (\"" << one.description << "\")";
  return failure;
}

TEST(AtSpi, AScreenReaderHearsTheNamesAndTheBoxesAsAlerts) {
  if (qEnvironmentVariableIsEmpty("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
    GTEST_SKIP() << "needs Qt's AT-SPI bridge on (scripts/test-desktop runs it so)";
  const std::optional<QDBusConnection> bus = AccessibilityBus();
  ASSERT_TRUE(bus.has_value()) << "no accessibility bus";
  ASSERT_TRUE(WaitUntil([] { return QAccessible::isActive(); })) << "Qt's bridge did not start";

  Program program;
  TForm1 &form = program.Form1();
  program.Show();
  ASSERT_TRUE(test::SettledViewOf(&form).has_value());
  test::PickerAnswers picker({"/data/plate-7"});
  form.Button1->click();

  const std::set<Seen> seen = ProgramOverAtSpi(*bus);
  EXPECT_TRUE(Has(seen, {"text 61", "Result Name", ""}));
  EXPECT_TRUE(Has(seen, {"text 61", "Log", ""}));
  EXPECT_TRUE(Has(seen, {"progress bar 42", "Progress", ""}));
  EXPECT_TRUE(Has(seen, {"label 29", "Sequence folder", "/data/plate-7"}));

  const test::ModalVisit visit = test::WhenModalOpens<BoxDialog>([&](BoxDialog *box) {
    EXPECT_TRUE(Has(ProgramOverAtSpi(*bus),
                    {"alert message 2", ApplicationTitle().toStdString(), "File access denied."}));
    box->accept();
  });
  ShowErrorBox("File access denied.");
  EXPECT_TRUE(visit.Acted());
}

}  // namespace
}  // namespace tw
