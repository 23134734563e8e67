/*
 * Assembles a multipart body from owned parts and one boundary. Parts are rendered only when
 * body() is called, so headers added through the pointer from addPart() still take effect.
 */
#include "TevPortalForm.h"

#include <random>

#include "TevPortalKeyManager.h"
#include "TevPortalLog.h"

TevPortalForm::TevPortalForm(bool generate) {
  if (generate) boundary_ = generateBoundary(29, 30);
}

TevPortalFormPart *TevPortalForm::addPart(const std::string &content) {
  parts_.push_back(std::make_unique<TevPortalFormPart>(content));
  // The pointer survives later additions, since a growing vector moves only the unique_ptrs.
  return parts_.back().get();
}

TevPortalFormPart *TevPortalForm::addSignedPart(TevPortalKeyManager &keyManager,
                                                const std::string &message, TevPortalLog &log) {
  std::string signature;
  TevPortalLog signLog = keyManager.signedMessage(message, signature, false);
  log.append(signLog, false);
  return addPart(signature);
}

std::string TevPortalForm::boundary(bool closing) const {
  return closing ? boundary_ + "--" : boundary_;
}

std::string TevPortalForm::generateBoundary(int dashCount, int digitCount) {
  static const char kDigits[] = "0123456789";
  std::random_device device;
  std::mt19937 engine(device());
  std::uniform_int_distribution<int> pick(0, 9);
  // A negative count converted to size_t would ask for a huge string, hence the 0.
  std::string s(dashCount > 0 ? static_cast<size_t>(dashCount) : 0, '-');
  for (int i = 0; i < digitCount; ++i) s += kDigits[pick(engine)];
  return s;
}

std::string TevPortalForm::body() const {
  std::string s;
  // The two dashes come on top of the boundary's own: a generated one with 29 gives a delimiter
  // line starting with 31. With no parts only CRLF and the closing delimiter remain.
  for (const auto &p : parts_) s += "--" + boundary_ + "\r\n" + p->toMime() + "\r\n";
  return s + "\r\n--" + boundary_ + "--\r\n";
}

std::string TevPortalForm::toString(const std::string &separator) const {
  std::string s;
  for (size_t i = 0; i < parts_.size(); ++i) {
    if (i) s += separator;
    s += parts_[i]->toString(separator);
  }
  return s;
}
