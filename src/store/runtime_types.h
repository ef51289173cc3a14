// The runtime types the store's interface is written in, by their short names
// inside the store.
#pragma once

#include "runtime/clock.h"
#include "runtime/failure.h"
#include "runtime/value.h"

namespace store {

using runtime::Answer;
using runtime::boolOf;
using runtime::callChain;
using runtime::Clock;
using runtime::Date;
using runtime::dateFromStored;
using runtime::dateOf;
using runtime::dateToStored;
using runtime::defaultDescription;
using runtime::Error;
using runtime::FailureHandler;
using runtime::Frame;
using runtime::formatDate;
using runtime::formatDecimal;
using runtime::formatNumberField;
using runtime::isBool;
using runtime::isDate;
using runtime::isNone;
using runtime::isNumber;
using runtime::isText;
using runtime::installFailureHandler;
using runtime::isValidDate;
using runtime::Moment;
using runtime::None;
using runtime::numberOf;
using runtime::OperationFrame;
using runtime::parseDate;
using runtime::parseNumber;
using runtime::raise;
using runtime::Reply;
using runtime::textEqualsPrefix;
using runtime::textOf;
using runtime::TimeOfDay;
using runtime::UnhandledFailure;
using runtime::Value;
namespace gen = runtime::gen;

}  // namespace store
