#pragma once
// Conversions between the engine's GLM values and Bullet's. Internal to the physics
// files: nothing outside platform/physics/ includes Bullet.
#include <btBulletDynamicsCommon.h>

#include "platform/Math.h"

namespace sf::bullet {

inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform ToBt(Vec3 p, Quat q) { return btTransform(ToBt(q), ToBt(p)); }
inline Vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat ToGlm(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

}  // namespace sf::bullet
