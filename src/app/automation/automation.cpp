#include "app/automation/automation.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "engine/clock.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/text_file.h"
#include "toolkit/ui.h"

namespace AddonShelf {
namespace {

// Scripts are hand-written; a larger file is a mistake.
constexpr std::size_t kMaxScriptBytes = 4 * 1024 * 1024;

void CollectMatches(Platform::GameObject& from, const std::string& name,
                    std::vector<Platform::GameObject*>& out) {
  for (const auto& child : from.children()) {
    if (child->name() == name) out.push_back(child.get());
    CollectMatches(*child, name, out);
  }
}

std::string Quote(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out + "\"";
}

bool IsDescendantOrSelf(const Platform::GameObject* node, const Platform::GameObject* ancestor) {
  for (; node; node = node->parent()) {
    if (node == ancestor) return true;
  }
  return false;
}

Platform::Label* LabelOf(Platform::GameObject& object) {
  if (auto* label = object.GetComponent<Platform::Label>()) return label;
  return object.GetComponentInChildren<Platform::Label>(true);
}

}  // namespace

Platform::GameObject* FindByPath(Platform::GameObject& root, const std::string& path) {
  Platform::GameObject* current = &root;
  std::stringstream parts(path);
  std::string name;
  while (std::getline(parts, name, '/')) {
    if (name.empty()) continue;
    std::vector<Platform::GameObject*> matches;
    CollectMatches(*current, name, matches);
    if (matches.empty()) return nullptr;
    Platform::GameObject* chosen = matches.front();
    for (auto* m : matches) {
      if (m->activeInHierarchy()) {
        chosen = m;
        break;
      }
    }
    current = chosen;
  }
  return current == &root ? nullptr : current;
}

ScriptRunner::ScriptRunner(AutomationHost host) : host_(std::move(host)) {}

int ScriptRunner::RunFile(const std::string& path, std::ostream& err) {
  std::string text;
  try {
    text = Platform::ReadRegularFile(path, kMaxScriptBytes);
  } catch (const std::runtime_error& e) {
    std::string why = e.what();
    if (why.rfind(path + ": ", 0) == 0) why.erase(0, path.size() + 2);
    err << path << ": cannot read the script: " << why << "\n";
    return 1;
  }
  return RunText(path, text, err);
}

int ScriptRunner::RunText(const std::string& name, const std::string& text, std::ostream& err) {
  std::vector<ScriptCommand> commands;
  try {
    commands = ParseScript(text);
  } catch (const ScriptError& e) {
    err << name << ":" << e.line() << ": " << e.what() << "\n";
    return 1;
  }
  for (const ScriptCommand& command : commands) {
    std::string failure;
    try {
      failure = Run(command);
    } catch (const std::exception& e) {
      failure = command.name + " failed: " + e.what();
    }
    if (!failure.empty()) {
      err << name << ":" << command.line << ": " << failure << "\n";
      return 1;
    }
  }
  return 0;
}

void ScriptRunner::RunFrames(int count) {
  for (int i = 0; i < count; ++i) host_.stepFrame();
}

void ScriptRunner::WaitIdle() {
  // Frame by frame until nothing is pending, for at most 10 s of real time.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!host_.idle() && std::chrono::steady_clock::now() < deadline) {
    host_.stepFrame();
    if (!host_.idle()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// The active UI object at path and its centre, or why there is none.
std::string ScriptRunner::FindCentre(const std::string& path, Platform::GameObject*& target,
                                     Platform::Vector2& centre) {
  target = FindByPath(host_.engine->Root(), path);
  if (!target || !target->activeInHierarchy())
    return "expected an active object at " + path + ", found none";
  auto* rect = target->GetComponent<Platform::RectTransform>();
  if (!rect) return "expected a UI object at " + path + ", found an object without a rectangle";
  Platform::UiRect r = rect->WorldRect();
  centre = {r.x + r.width / 2, r.y + r.height / 2};
  return {};
}

void ScriptRunner::WaitOutInputHold() {
  // As a user who sees the new screen before touching it.
  for (int i = 0; i < 60 && host_.ui->InputHeld(); ++i) host_.stepFrame();
}

std::string ScriptRunner::Tap(const std::string& path, int times) {
  WaitOutInputHold();
  Platform::GameObject* target = nullptr;
  Platform::Vector2 centre;
  if (auto failure = FindCentre(path, target, centre); !failure.empty()) return failure;
  Platform::GameObject* hit = host_.ui->Raycast(centre);
  if (!IsDescendantOrSelf(hit, target)) {
    return "expected " + path + " on top at its centre, found " +
           (hit ? "\"" + hit->Path() + "\"" : std::string("nothing that takes taps"));
  }
  Platform::PixelBox px = host_.ui->CanvasToScreen(Platform::UiRect{centre.x, centre.y, 0, 0});
  auto& input = host_.engine->input();
  // Repeated taps follow each other a frame apart, wherever the first one
  // led: a quick double tap.
  for (int i = 0; i < times; ++i) {
    input.PushPointer({Platform::PointerEventType::Down, px.x, px.y});
    RunFrames(1);
    input.PushPointer({Platform::PointerEventType::Up, px.x, px.y});
    RunFrames(1);
  }
  return {};
}

std::string ScriptRunner::Hover(const std::string& path) {
  auto& input = host_.engine->input();
  if (path == "none") {
    input.PushPointer({Platform::PointerEventType::Leave});
    RunFrames(1);
    return {};
  }
  Platform::GameObject* target = nullptr;
  Platform::Vector2 centre;
  if (auto failure = FindCentre(path, target, centre); !failure.empty()) return failure;
  Platform::PixelBox px = host_.ui->CanvasToScreen(Platform::UiRect{centre.x, centre.y, 0, 0});
  input.PushPointer({Platform::PointerEventType::Move, px.x, px.y});
  RunFrames(1);
  return {};
}

std::string ScriptRunner::Drag(const std::string& path, float dx, float dy) {
  WaitOutInputHold();
  Platform::GameObject* target = nullptr;
  Platform::Vector2 start;
  if (auto failure = FindCentre(path, target, start); !failure.empty()) return failure;
  auto toPx = [&](Platform::Vector2 p) {
    return host_.ui->CanvasToScreen(Platform::UiRect{p.x, p.y, 0, 0});
  };
  auto& input = host_.engine->input();
  auto p0 = toPx(start);
  input.PushPointer({Platform::PointerEventType::Down, p0.x, p0.y});
  RunFrames(1);
  constexpr int kSteps = 10;
  for (int i = 1; i <= kSteps; ++i) {
    auto p = toPx({start.x + dx * i / kSteps, start.y + dy * i / kSteps});
    input.PushPointer({Platform::PointerEventType::Move, p.x, p.y});
    RunFrames(1);
  }
  auto end = toPx({start.x + dx, start.y + dy});
  input.PushPointer({Platform::PointerEventType::Up, end.x, end.y});
  RunFrames(1);
  return {};
}

std::string ScriptRunner::Run(const ScriptCommand& command) {
  using Handler = std::string (ScriptRunner::*)(const ScriptCommand&);
  static const std::map<std::string, Handler, std::less<>> handlers = {
      {"wait", &ScriptRunner::WaitCommand},
      {"frames", &ScriptRunner::FramesCommand},
      {"tap", &ScriptRunner::TapCommand},
      {"double-tap", &ScriptRunner::TapCommand},
      {"drag", &ScriptRunner::DragCommand},
      {"key", &ScriptRunner::KeyCommand},
      {"hover", &ScriptRunner::HoverCommand},
      {"pause", &ScriptRunner::PauseCommand},
      {"resume", &ScriptRunner::PauseCommand},
      {"clock", &ScriptRunner::ClockCommand},
      {"expect-active", &ScriptRunner::ExpectActiveCommand},
      {"expect-inactive", &ScriptRunner::ExpectActiveCommand},
      {"expect-no-object", &ScriptRunner::ExpectNoObjectCommand},
      {"expect-focused", &ScriptRunner::ExpectFocusedCommand},
      {"expect-cursor", &ScriptRunner::ExpectCursorCommand},
      {"expect-text", &ScriptRunner::ExpectTextCommand},
      {"expect-on", &ScriptRunner::ExpectToggleCommand},
      {"expect-off", &ScriptRunner::ExpectToggleCommand},
      {"expect-image", &ScriptRunner::ExpectImageCommand},
      {"expect-log", &ScriptRunner::ExpectLogCommand},
      {"expect-no-log", &ScriptRunner::ExpectLogCommand},
      {"expect-file", &ScriptRunner::ExpectFileCommand},
      {"expect-no-file", &ScriptRunner::ExpectFileCommand},
      {"screenshot", &ScriptRunner::ScreenshotCommand},
  };
  const auto it = handlers.find(command.name);
  if (it == handlers.end()) return "no handler for the command " + command.name;
  return (this->*(it->second))(command);
}

// The parser has checked the arguments: their number, and every number
// finite and within its range.

std::string ScriptRunner::WaitCommand(const ScriptCommand& c) {
  RunFrames(static_cast<int>(std::ceil(c.numbers[0] * 60.0 - 1e-4)));
  WaitIdle();
  return {};
}

std::string ScriptRunner::FramesCommand(const ScriptCommand& c) {
  RunFrames(static_cast<int>(c.numbers[0]));
  return {};
}

std::string ScriptRunner::TapCommand(const ScriptCommand& c) {
  return Tap(c.words[0], c.name == "double-tap" ? 2 : 1);
}

std::string ScriptRunner::DragCommand(const ScriptCommand& c) {
  return Drag(c.words[0], static_cast<float>(c.numbers[0]), static_cast<float>(c.numbers[1]));
}

std::string ScriptRunner::KeyCommand(const ScriptCommand& c) {
  const auto& keys = ScriptKeys();
  const auto named = std::find_if(keys.begin(), keys.end(),
                                  [&](const ScriptKey& key) { return c.words[0] == key.name; });
  if (named == keys.end()) return "no key named " + c.words[0];
  // A key that presses a control waits, as a tap does, until the screen
  // it is on can be used.
  if (named->key == Platform::Key::Enter || named->key == Platform::Key::Space) {
    WaitOutInputHold();
  }
  host_.engine->input().PushKeyDown(named->key, named->shift);
  RunFrames(1);
  return {};
}

std::string ScriptRunner::HoverCommand(const ScriptCommand& c) {
  return Hover(c.words[0]);
}

std::string ScriptRunner::ExpectFocusedCommand(const ScriptCommand& c) {
  const std::string& path = c.words[0];
  Platform::Selectable* focused = host_.ui->Focused();
  const bool shown = host_.ui->FocusVisible();
  if (path == "none") {
    if (!shown) return {};
    return "expected no focused control, found \"" + focused->gameObject().Path() + "\"";
  }
  auto* object = FindByPath(host_.engine->Root(), path);
  if (!object) return "expected an object at " + path + ", found none";
  if (shown && &focused->gameObject() == object) return {};
  return "expected the focus on " + path + ", found it " +
         (shown ? "on \"" + focused->gameObject().Path() + "\"" : std::string("on nothing"));
}

std::string ScriptRunner::ExpectCursorCommand(const ScriptCommand& c) {
  const bool hand = host_.ui->Cursor() == Platform::CursorShape::Hand;
  if (hand == (c.words[0] == "hand")) return {};
  return "expected the " + c.words[0] + " cursor, found the " + (hand ? "hand" : "arrow");
}

std::string ScriptRunner::PauseCommand(const ScriptCommand& c) {
  host_.engine->NotifyApplicationPause(c.name == "pause");
  RunFrames(1);
  return {};
}

std::string ScriptRunner::ClockCommand(const ScriptCommand& c) {
  host_.clock->ShiftWallClock(c.numbers[0]);
  return {};
}

std::string ScriptRunner::ExpectActiveCommand(const ScriptCommand& c) {
  const std::string& path = c.words[0];
  auto* object = FindByPath(host_.engine->Root(), path);
  if (!object) return "expected an object at " + path + ", found none";
  const bool wantActive = c.name == "expect-active";
  if (object->activeInHierarchy() != wantActive) {
    return "expected " + path + (wantActive ? " active" : " inactive") + ", found it " +
           (wantActive ? "inactive" : "active");
  }
  return {};
}

std::string ScriptRunner::ExpectNoObjectCommand(const ScriptCommand& c) {
  const std::string& path = c.words[0];
  if (auto* object = FindByPath(host_.engine->Root(), path)) {
    return "expected no object at " + path + ", found \"" + object->Path() + "\"";
  }
  return {};
}

std::string ScriptRunner::ExpectToggleCommand(const ScriptCommand& c) {
  const std::string& path = c.words[0];
  auto* object = FindByPath(host_.engine->Root(), path);
  auto* toggle = object ? object->GetComponent<Platform::Toggle>() : nullptr;
  if (!toggle) return "expected a toggle at " + path + ", found none";
  const bool wantOn = c.name == "expect-on";
  if (toggle->isOn() != wantOn) {
    return "expected " + path + (wantOn ? " on" : " off") + ", found it " + (wantOn ? "off" : "on");
  }
  return {};
}

std::string ScriptRunner::ExpectImageCommand(const ScriptCommand& c) {
  const std::string& path = c.words[0];
  auto* object = FindByPath(host_.engine->Root(), path);
  auto* image = object ? object->GetComponent<Platform::Image>() : nullptr;
  if (!image) return "expected an image at " + path + ", found none";
  const std::string& sprite = image->sprite;
  const std::string& file = c.words[1];
  const bool named =
      sprite == file || (sprite.size() > file.size() &&
                         sprite.compare(sprite.size() - file.size(), file.size(), file) == 0 &&
                         sprite[sprite.size() - file.size() - 1] == '/');
  if (!named) return "expected the picture " + Quote(file) + ", found " + Quote(sprite);
  return {};
}

std::string ScriptRunner::ExpectTextCommand(const ScriptCommand& c) {
  const std::string& path = c.words[0];
  auto* object = FindByPath(host_.engine->Root(), path);
  if (!object) return "expected an object at " + path + ", found none";
  auto* label = LabelOf(*object);
  if (!label) return "expected a label at " + path + ", found none";
  const std::string shown = label->VisibleText();
  if (shown != c.words[1]) return "expected text " + Quote(c.words[1]) + ", found " + Quote(shown);
  return {};
}

std::string ScriptRunner::ExpectLogCommand(const ScriptCommand& c) {
  const std::string& text = c.words[0];
  const int count = host_.log->Count(text);
  if (c.name == "expect-log" && count == 0) {
    return "expected a log line containing " + Quote(text) + ", found none";
  }
  if (c.name == "expect-no-log" && count > 0) {
    return "expected no log line containing " + Quote(text) + ", found " + std::to_string(count);
  }
  return {};
}

std::string ScriptRunner::ExpectFileCommand(const ScriptCommand& c) {
  std::filesystem::path p(c.words[0]);
  if (p.is_relative()) p = std::filesystem::path(host_.dataDir) / p;
  const bool exists = std::filesystem::exists(p);
  if (c.name == "expect-file" && !exists) return "expected the file " + p.string() + ", found none";
  if (c.name == "expect-no-file" && exists) return "expected no file " + p.string() + ", found one";
  return {};
}

std::string ScriptRunner::ScreenshotCommand(const ScriptCommand& c) {
  const std::string& path = c.words[0];
  if (!host_.screenshot(path)) return "expected to write the screenshot " + path + ", could not";
  return {};
}

}  // namespace AddonShelf
