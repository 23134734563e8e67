/*
 * Builds the typed records: each constructor also hands the base a text form, so 7 is held as 7
 * and "7", true as true and "1".
 */
#include "TevPortalValue.h"

#include <utility>

TevPortalValue::TevPortalValue(std::string text) : text_(std::move(text)) {}

TevPortalValue::~TevPortalValue() = default;

TevPortalIntValue::TevPortalIntValue(int32_t value)
    : TevPortalValue(std::to_string(value)), value_(value) {}

TevPortalStringValue::TevPortalStringValue(const std::string &value)
    : TevPortalValue(value), value_(value) {}

TevPortalBoolValue::TevPortalBoolValue(bool value)
    : TevPortalValue(value ? "1" : "0"), value_(value) {}
