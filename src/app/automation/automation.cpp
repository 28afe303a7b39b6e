#include "app/automation/automation.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "platform/engine/clock.h"
#include "platform/engine/frame_loop.h"
#include "platform/engine/log.h"
#include "platform/toolkit/ui.h"

namespace AddonShelf {
namespace {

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

float ParseNumber(const std::string& word) {
  std::size_t used = 0;
  float value = std::stof(word, &used);
  if (used != word.size()) throw std::invalid_argument("not a number: " + word);
  return value;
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

std::vector<std::string> SplitScriptLine(const std::string& line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i >= line.size()) break;
    std::string word;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c == '\\' && i < line.size()) {
          char e = line[i++];
          word += e == 'n' ? '\n' : e;
          continue;
        }
        word += c;
      }
      if (!closed) throw std::invalid_argument("unclosed quote");
    } else {
      while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) word += line[i++];
    }
    words.push_back(word);
  }
  return words;
}

ScriptRunner::ScriptRunner(AutomationHost host) : host_(std::move(host)) {}

int ScriptRunner::RunFile(const std::string& path, std::ostream& err) {
  std::ifstream in(path);
  if (!in) {
    err << path << ":0: cannot read the script\n";
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  return RunText(path, text.str(), err);
}

int ScriptRunner::RunText(const std::string& name, const std::string& text, std::ostream& err) {
  std::stringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string failure;
    try {
      failure = RunCommand(SplitScriptLine(line));
    } catch (const std::exception& e) {
      failure = std::string("bad command: ") + e.what();
    }
    if (!failure.empty()) {
      err << name << ":" << number << ": " << failure << "\n";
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
  if (!target || !target->activeInHierarchy()) return "expected an active object at " + path + ", found none";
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

std::string ScriptRunner::RunCommand(const std::vector<std::string>& args) {
  if (args.empty()) return {};
  const std::string& cmd = args[0];
  auto need = [&](std::size_t n) {
    if (args.size() != n + 1)
      throw std::invalid_argument(cmd + " takes " + std::to_string(n) + " argument(s)");
  };
  auto root = [&]() -> Platform::GameObject& { return host_.engine->Root(); };

  if (cmd == "wait") {
    need(1);
    float seconds = ParseNumber(args[1]);
    if (seconds < 0) throw std::invalid_argument("wait takes a duration of 0 or more");
    RunFrames(static_cast<int>(std::ceil(seconds * 60.0f - 1e-4f)));
    WaitIdle();
    return {};
  }
  if (cmd == "frames") {
    need(1);
    int n = static_cast<int>(ParseNumber(args[1]));
    if (n < 0) throw std::invalid_argument("frames takes a count of 0 or more");
    RunFrames(n);
    return {};
  }
  if (cmd == "tap") {
    need(1);
    return Tap(args[1], 1);
  }
  if (cmd == "double-tap") {
    need(1);
    return Tap(args[1], 2);
  }
  if (cmd == "drag") {
    need(3);
    return Drag(args[1], ParseNumber(args[2]), ParseNumber(args[3]));
  }
  if (cmd == "key") {
    need(1);
    struct Named {
      const char* name;
      Platform::Key key;
      bool shift;
    };
    static constexpr Named kKeys[] = {
        {"back", Platform::Key::Escape, false},  {"tab", Platform::Key::Tab, false},
        {"shift-tab", Platform::Key::Tab, true}, {"enter", Platform::Key::Enter, false},
        {"space", Platform::Key::Space, false},  {"up", Platform::Key::Up, false},
        {"down", Platform::Key::Down, false},    {"left", Platform::Key::Left, false},
        {"right", Platform::Key::Right, false},
    };
    const Named* named = nullptr;
    std::string known;
    for (const Named& k : kKeys) {
      if (args[1] == k.name) named = &k;
      known += (known.empty() ? "" : ", ") + std::string(k.name);
    }
    if (!named) throw std::invalid_argument("unknown key " + args[1] + " (known: " + known + ")");
    // A key that presses a control waits, as a tap does, until the screen
    // it is on can be used.
    if (named->key == Platform::Key::Enter || named->key == Platform::Key::Space) {
      WaitOutInputHold();
    }
    host_.engine->input().PushKeyDown(named->key, named->shift);
    RunFrames(1);
    return {};
  }
  if (cmd == "hover") {
    need(1);
    return Hover(args[1]);
  }
  if (cmd == "expect-focused") {
    need(1);
    Platform::Selectable* focused = host_.ui->Focused();
    const bool shown = host_.ui->FocusVisible();
    if (args[1] == "none") {
      if (!shown) return {};
      return "expected no focused control, found \"" + focused->gameObject().Path() + "\"";
    }
    auto* object = FindByPath(root(), args[1]);
    if (!object) return "expected an object at " + args[1] + ", found none";
    if (shown && &focused->gameObject() == object) return {};
    return "expected the focus on " + args[1] + ", found it " +
           (shown ? "on \"" + focused->gameObject().Path() + "\"" : std::string("on nothing"));
  }
  if (cmd == "expect-cursor") {
    need(1);
    if (args[1] != "hand" && args[1] != "arrow") {
      throw std::invalid_argument("expect-cursor takes hand or arrow");
    }
    const bool hand = host_.ui->Cursor() == Platform::CursorShape::Hand;
    if (hand == (args[1] == "hand")) return {};
    return "expected the " + args[1] + " cursor, found the " + (hand ? "hand" : "arrow");
  }
  if (cmd == "pause" || cmd == "resume") {
    need(0);
    host_.engine->NotifyApplicationPause(cmd == "pause");
    RunFrames(1);
    return {};
  }
  if (cmd == "clock") {
    need(1);
    host_.clock->ShiftWallClock(ParseNumber(args[1]));
    return {};
  }
  if (cmd == "expect-active" || cmd == "expect-inactive") {
    need(1);
    auto* object = FindByPath(root(), args[1]);
    if (!object) return "expected an object at " + args[1] + ", found none";
    bool wantActive = cmd == "expect-active";
    if (object->activeInHierarchy() != wantActive) {
      return "expected " + args[1] + (wantActive ? " active" : " inactive") + ", found it " +
             (wantActive ? "inactive" : "active");
    }
    return {};
  }
  if (cmd == "expect-no-object") {
    need(1);
    if (auto* object = FindByPath(root(), args[1])) {
      return "expected no object at " + args[1] + ", found \"" + object->Path() + "\"";
    }
    return {};
  }
  if (cmd == "expect-text") {
    need(2);
    auto* object = FindByPath(root(), args[1]);
    if (!object) return "expected an object at " + args[1] + ", found none";
    auto* label = LabelOf(*object);
    if (!label) return "expected a label at " + args[1] + ", found none";
    std::string shown = label->VisibleText();
    if (shown != args[2]) return "expected text " + Quote(args[2]) + ", found " + Quote(shown);
    return {};
  }
  if (cmd == "expect-on" || cmd == "expect-off") {
    need(1);
    auto* object = FindByPath(root(), args[1]);
    auto* toggle = object ? object->GetComponent<Platform::Toggle>() : nullptr;
    if (!toggle) return "expected a toggle at " + args[1] + ", found none";
    const bool wantOn = cmd == "expect-on";
    if (toggle->isOn() != wantOn) {
      return "expected " + args[1] + (wantOn ? " on" : " off") + ", found it " +
             (wantOn ? "off" : "on");
    }
    return {};
  }
  if (cmd == "expect-image") {
    need(2);
    auto* object = FindByPath(root(), args[1]);
    auto* image = object ? object->GetComponent<Platform::Image>() : nullptr;
    if (!image) return "expected an image at " + args[1] + ", found none";
    const std::string& sprite = image->sprite;
    const std::string& file = args[2];
    const bool named =
        sprite == file || (sprite.size() > file.size() &&
                           sprite.compare(sprite.size() - file.size(), file.size(), file) == 0 &&
                           sprite[sprite.size() - file.size() - 1] == '/');
    if (!named) return "expected the picture " + Quote(file) + ", found " + Quote(sprite);
    return {};
  }
  if (cmd == "expect-log" || cmd == "expect-no-log") {
    need(1);
    int count = host_.log->Count(args[1]);
    if (cmd == "expect-log" && count == 0) return "expected a log line containing " + Quote(args[1]) + ", found none";
    if (cmd == "expect-no-log" && count > 0)
      return "expected no log line containing " + Quote(args[1]) + ", found " + std::to_string(count);
    return {};
  }
  if (cmd == "expect-file" || cmd == "expect-no-file") {
    need(1);
    std::filesystem::path p(args[1]);
    if (p.is_relative()) p = std::filesystem::path(host_.dataDir) / p;
    bool exists = std::filesystem::exists(p);
    if (cmd == "expect-file" && !exists) return "expected the file " + p.string() + ", found none";
    if (cmd == "expect-no-file" && exists) return "expected no file " + p.string() + ", found one";
    return {};
  }
  if (cmd == "screenshot") {
    need(1);
    if (!host_.screenshot(args[1])) return "expected to write the screenshot " + args[1] + ", could not";
    screenshots_.push_back(args[1]);
    return {};
  }
  throw std::invalid_argument("unknown command \"" + cmd + "\"");
}

}  // namespace AddonShelf
