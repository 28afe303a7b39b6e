#include "backends/desktop/java/jni_activity.h"

#include <algorithm>
#include <unordered_map>

#include "backends/desktop/java/jni_crossing.h"
#include "backends/desktop/java/jvm_output.h"
#include "engine/work_tracker.h"

namespace Platform::Desktop {
namespace {

// Process-wide, since the native methods are; never destroyed, because Java
// threads can still call in while the process exits.
struct Ledgers {
  std::mutex mutex;
  jlong next = 1;
  std::unordered_map<jlong, std::weak_ptr<JavaWorkLedger>> byId;
};

Ledgers& TheLedgers() {
  static auto* ledgers = new Ledgers;
  return *ledgers;
}

std::shared_ptr<JavaWorkLedger> LedgerOf(jlong id) {
  Ledgers& ledgers = TheLedgers();
  std::lock_guard lock(ledgers.mutex);
  const auto it = ledgers.byId.find(id);
  return it == ledgers.byId.end() ? nullptr : it->second.lock();
}

jlong JNICALL BeginWork(JNIEnv* env, jclass, jlong ledgerId, jstring what) {
  try {
    const std::string text = ReadJavaString(env, what);
    if (auto ledger = LedgerOf(ledgerId)) return ledger->Begin(text);
  } catch (const std::exception& e) {
    ThrowInJava(env, Jvm::Running()->known().runtimeException, e.what());
  }
  return 0;  // a bridge that has gone counts nothing
}

void JNICALL EndWork(JNIEnv*, jclass, jlong ledgerId, jlong token) {
  if (auto ledger = LedgerOf(ledgerId)) ledger->End(token);
}

void JNICALL ActivityLog(JNIEnv* env, jclass, jint level, jstring text) {
  try {
    const LogLevel kind = static_cast<LogLevel>(std::clamp<jint>(level, 0, 3));
    WriteJvmLine(kind, ReadJavaString(env, text));
  } catch (const std::exception& e) {
    ThrowInJava(env, Jvm::Running()->known().runtimeException, e.what());
  }
}

}  // namespace

JavaWorkLedger::~JavaWorkLedger() {
  Abandon();
}

jlong JavaWorkLedger::Begin(std::string what) {
  std::lock_guard lock(mutex_);
  const jlong token = nextToken_++;
  running_.emplace(token, std::move(what));
  WorkTracker::Begin();
  return token;
}

void JavaWorkLedger::End(jlong token) {
  {
    std::lock_guard lock(mutex_);
    if (running_.erase(token) == 0) return;
    WorkTracker::End();
  }
  ended_.notify_all();
}

std::vector<std::string> JavaWorkLedger::WaitForAll(std::chrono::milliseconds grace) {
  std::unique_lock lock(mutex_);
  ended_.wait_for(lock, grace, [this] { return running_.empty(); });
  std::vector<std::string> out;
  for (const auto& [token, what] : running_) out.push_back(what);
  return out;
}

void JavaWorkLedger::Abandon() {
  std::lock_guard lock(mutex_);
  for (std::size_t i = 0; i < running_.size(); ++i) WorkTracker::End();
  running_.clear();
}

std::vector<std::string> JavaWorkLedger::Running() {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const auto& [token, what] : running_) out.push_back(what);
  return out;
}

void RegisterActivityNatives(JNIEnv* env, const Jvm::Known& known) {
  static std::once_flag once;
  std::call_once(once, [&] {
    const JNINativeMethod activity[] = {
        {const_cast<char*>("nativeBeginWork"), const_cast<char*>("(JLjava/lang/String;)J"),
         reinterpret_cast<void*>(&BeginWork)},
        {const_cast<char*>("nativeEndWork"), const_cast<char*>("(JJ)V"),
         reinterpret_cast<void*>(&EndWork)},
        {const_cast<char*>("nativeLog"), const_cast<char*>("(ILjava/lang/String;)V"),
         reinterpret_cast<void*>(&ActivityLog)},
    };
    env->RegisterNatives(known.activity, activity, 3);
    ThrowIfJavaFailed(env);
  });
}

GlobalRef NewActivity(JNIEnv* env, const Jvm::Known& known,
                      const std::shared_ptr<JavaWorkLedger>& ledger,
                      const std::map<std::string, std::string>& extras) {
  jlong id = 0;
  {
    Ledgers& ledgers = TheLedgers();
    std::lock_guard lock(ledgers.mutex);
    // Ledgers that have gone leave no entry behind.
    for (auto it = ledgers.byId.begin(); it != ledgers.byId.end();) {
      it = it->second.expired() ? ledgers.byId.erase(it) : std::next(it);
    }
    id = ledgers.next++;
    ledgers.byId[id] = ledger;
  }
  std::vector<std::string> keysAndValues;
  for (const auto& [key, value] : extras) {
    keysAndValues.push_back(key);
    keysAndValues.push_back(value);
  }
  LocalFrame frame(env, 8);
  jobject made = env->NewObject(known.activity, known.newActivity, id,
                                NewStringArray(env, known, keysAndValues));
  ThrowIfJavaFailed(env);
  return GlobalRef(env, made);
}

}  // namespace Platform::Desktop
