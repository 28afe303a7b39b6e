#pragma once

#include <jni.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "backends/desktop/java/jni_support.h"
#include "backends/desktop/java/jni_vm.h"

namespace Platform::Desktop {

// The work the Java side has running (a save, a launcher starting), as its
// activity reports it: each piece has a token, is counted as the app's work
// (WorkTracker) once, and ends once, however often Java ends it, so no count
// goes below zero.
class JavaWorkLedger {
 public:
  JavaWorkLedger() = default;
  ~JavaWorkLedger();
  JavaWorkLedger(const JavaWorkLedger&) = delete;
  JavaWorkLedger& operator=(const JavaWorkLedger&) = delete;

  jlong Begin(std::string what);
  // An unknown or already ended token is ignored.
  void End(jlong token);
  // Waits for every piece to end, at most grace; returns what still runs.
  std::vector<std::string> WaitForAll(std::chrono::milliseconds grace);
  // Stops counting what still runs: its later end is ignored.
  void Abandon();
  std::vector<std::string> Running();

 private:
  std::mutex mutex_;
  std::condition_variable ended_;
  jlong nextToken_ = 1;
  std::map<jlong, std::string> running_;
};

// Once per process: the natives DesktopActivity calls.
void RegisterActivityNatives(JNIEnv* env, const Jvm::Known& known);

// A new com.addonshelf.desktop.DesktopActivity with the extras, whose work
// goes into the ledger while the ledger lives.
GlobalRef NewActivity(JNIEnv* env, const Jvm::Known& known,
                      const std::shared_ptr<JavaWorkLedger>& ledger,
                      const std::map<std::string, std::string>& extras);

}  // namespace Platform::Desktop
