#pragma once

#include "platform/numbers.h"

namespace platform::testing {

// A locale with a given decimal separator.
class FixedLocaleInfo final : public LocaleInfo {
public:
    explicit FixedLocaleInfo(QChar separator) : separator_(separator) {}
    QChar decimalSeparator() const override { return separator_; }

private:
    QChar separator_;
};

}  // namespace platform::testing
