#pragma once

#include <jni.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/log.h"

namespace Platform::Desktop {

// The level a line of the JVM's own output deserves: its unified logging
// says so ("[0.012s][info][gc] ..."); anything else it prints unasked (its
// warnings, -Xcheck:jni's reports, start errors) is a warning.
LogLevel JvmLineLevel(std::string_view line);

// The JVM's "vfprintf" hook: its text arrives in pieces, whole lines go to
// the log as "JVM: <line>" at their own level.
extern "C" jint JNICALL PrintFromJvm(FILE*, const char* format, va_list args);

// A line of the Java side for the app's log. Java threads go on running
// while the process exits, so from the first exit handler on (see
// StopLoggingFromJvm) the lines go straight to stderr.
void WriteJvmLine(LogLevel level, std::string_view text);
extern "C" void StopLoggingFromJvm();

// While the JVM starts its lines are held back: when it refuses to start
// they are the reason the app's own refusal gives (and go to the log as
// information only, so the user reads them once); when it starts they are
// logged at their own level.
void HoldJvmStartLines();
// The lines held so far, "; "-separated, and what the JVM had not ended yet.
std::string JvmStartLines();
// Ends the holding; returns JvmStartLines().
std::string EndJvmStart(bool started);

}  // namespace Platform::Desktop
