#pragma once

// The engine's types by name, for headers that hold only pointers or
// references to them.
namespace Platform {

class Clock;
class Component;
class Engine;
class GameObject;
class Injector;
class MainThreadLink;
class MainThreadQueue;
class RandomSource;
class TaskRunner;
struct Services;

}  // namespace Platform
