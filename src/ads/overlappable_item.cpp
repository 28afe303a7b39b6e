#include "ads/overlappable_item.h"

namespace Template_28::Ads {

OverlappableItem::OverlappableItem(Platform::BoxCollider& collider)
    : itemTrans(collider.GetComponent<Platform::RectTransform>()), itemCollider(&collider) {}

}  // namespace Template_28::Ads
