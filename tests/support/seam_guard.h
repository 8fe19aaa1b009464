#pragma once
// Every test seam of the program is a setter that installs a replacement and returns what it
// replaced. A SeamGuard installs one for a scope and puts the replaced one back when the scope
// ends, so that nested guards unwind in order and none leaves another's replacement unplugged.
// Each seam keeps what is installed in a function-local static behind an accessor
// (InstalledLink() and the like): it is there before any static object's constructor asks, and
// the setter is std::exchange on it.
//
//   SeamGuard<Link*> scripted(SetWindowLink, &link);
//   SeamGuard<DialogScript> login(
//       [](DialogScript s) { return SetDialogScript(IDD_LOGIN, std::move(s)); }, answerOk);

#include <functional>
#include <utility>

template <typename Value>
class SeamGuard {
 public:
  SeamGuard(std::function<Value(Value)> set, Value replacement)
      : set_(std::move(set)), replaced_(set_(std::move(replacement))) {}
  ~SeamGuard() { set_(std::move(replaced_)); }
  SeamGuard(const SeamGuard&) = delete;
  SeamGuard& operator=(const SeamGuard&) = delete;

 private:
  std::function<Value(Value)> set_;
  Value replaced_;
};
