#pragma once

#include "engine/core/CallErrors.h"
#include "engine/core/HandlerTable.h"
#include "engine/core/NamedOperations.h"

namespace Quillmoor::Common::Event {

// A bus listener is any object whose operations can be called by name.
using EventListener = engine::NamedOperations;
using EventArgs = engine::Arguments;
using engine::HandlerTable;

// The bus's failures.
using EventError = engine::CallError;
using engine::AmbiguousMatchError;
using engine::ArgumentError;
using engine::InvalidOperationError;
using engine::InvocationError;
using engine::NullReferenceError;

}  // namespace Quillmoor::Common::Event
