#include "engine/injection.h"

namespace Platform {

void Injector::InjectInto(GameObject& root) {
  for (Component* c : root.GetComponentsInChildren<Component>(true)) c->Inject(*this);
}

}  // namespace Platform
