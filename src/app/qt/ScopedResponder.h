// A seam for a modal window that tests answer in its place. While a
// ScopedResponder<Request, Answer> lives, every request that would open the
// window goes to its responder instead, and the responder's answer is the
// window's; when it goes, the responder before it (or none) is back:
//
//   QStringList shown;
//   ScopedResponder<BoxRequest, void> boxes([&](const BoxRequest &box) { shown << box.text; });
//   ShowMessage("Done!!!")   => shown {"Done!!!"}, and no box opens
//
// Each request type has its own seam: ScopedBoxResponder (ModalBox.h) and
// ScopedFolderPicker (FolderPicker.h).
#pragma once

#include <functional>
#include <utility>

namespace tw {

template <typename Request, typename Answer>
class ScopedResponder {
 public:
  using Responder = std::function<Answer(const Request &)>;

  explicit ScopedResponder(Responder responder)
      : previous_(std::exchange(Slot(), std::move(responder))) {}
  ~ScopedResponder() { Slot() = std::move(previous_); }
  ScopedResponder(const ScopedResponder &) = delete;
  ScopedResponder &operator=(const ScopedResponder &) = delete;

  // Whether a responder is in place, and its answer to a request.
  static bool InPlace() { return static_cast<bool>(Slot()); }
  static Answer Ask(const Request &request) { return Slot()(request); }

 private:
  static Responder &Slot() {
    static Responder responder;
    return responder;
  }

  Responder previous_;
};

}  // namespace tw
