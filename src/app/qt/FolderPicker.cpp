#include "app/qt/FolderPicker.h"

#include <QDir>
#include <QFileDialog>

#include "app/qt/ModalRun.h"
#include "app/qt/ScreenPlacement.h"
#include "app/qt/Utf8.h"

namespace tw {
namespace {

// Qt's folder dialog, fitted into the screen and centred on it as it is
// shown: at a large scale its own size would run past the screen's edge.
class FolderDialog : public QFileDialog {
 public:
  explicit FolderDialog(const FolderPickRequest &request)
      : QFileDialog(request.owner, request.title, request.startFolder) {
    setFileMode(QFileDialog::Directory);
    setOption(QFileDialog::ShowDirsOnly);
    // Qt's own dialog on every desktop: a desktop's native picker keeps a
    // history of its own ("Recent" places, recently-used.xbel) that this
    // program cannot keep empty. Qt's keeps its history in settings that
    // lead nowhere (NoSettings.h), so each dialog starts with none.
    setOption(QFileDialog::DontUseNativeDialog);
  }

 protected:
  void showEvent(QShowEvent *event) override {
    FitOnScreen(this);
    CentreOnScreen(this);
    QFileDialog::showEvent(event);
  }
};

}  // namespace

// The dialog is application-modal and runs its own event loop: every other
// window of the program takes no input until it closes.
std::optional<std::string> PickFolder(std::string_view title, QWidget *owner) {
  const FolderPickRequest request{FromUtf8(title), QDir::homePath(), owner};
  if (ScopedFolderPicker::InPlace()) return ScopedFolderPicker::Ask(request);

  FolderDialog dialog(request);
  if (RunModal(dialog) != QDialog::Accepted) return std::nullopt;
  const QString folder = dialog.selectedFiles().value(0);
  if (folder.isEmpty()) return std::nullopt;
  return ToUtf8(folder);
}

}  // namespace tw
