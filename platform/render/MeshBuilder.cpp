#include "platform/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace sf {

MeshData MeshBuilder::Box() {
    MeshData mesh;
    const Vec2 half{0.5f, 0.5f};
    // Each face's right and up are as seen from outside, so its texture reads unmirrored.
    struct Face {
        Vec3 normal, right, up;
    };
    const Face faces[] = {{{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                          {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
                          {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}};
    for (const Face& f : faces) AddFace(mesh, f.normal * 0.5f, f.normal, f.right, f.up, half);
    return mesh;
}

MeshData MeshBuilder::Sphere(int segments, int rings) {
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= rings; ++i) {
        float a = float(M_PI) * float(i) / float(rings);  // from the top pole down
        // Exact poles, so their triangles come out degenerate and are dropped.
        float s = (i == 0 || i == rings) ? 0.f : std::sin(a), c = std::cos(a);
        profile.push_back({0.5f * s, 0.5f * c, s, c});
    }
    return Lathe(profile, segments);
}

MeshData MeshBuilder::Capsule(int segments, int ringsPerCap) {
    // Two half spheres of radius 0.5 whose centres sit 0.5 above and below the middle.
    std::vector<ProfilePoint> profile;
    for (int cap = 0; cap < 2; ++cap) {
        float centreY = cap == 0 ? 0.5f : -0.5f;
        for (int i = 0; i <= ringsPerCap; ++i) {
            float a = float(M_PI) * 0.5f * float(i + cap * ringsPerCap) / float(ringsPerCap);
            bool pole = (cap == 0 && i == 0) || (cap == 1 && i == ringsPerCap);
            float s = pole ? 0.f : std::sin(a), c = std::cos(a);
            profile.push_back({0.5f * s, centreY + 0.5f * c, s, c});
        }
    }
    return Lathe(profile, segments);
}

MeshData MeshBuilder::Cylinder(int segments) {
    // The rim points appear twice so the caps and the side get their own normals.
    return Lathe({{0, 1, 0, 1}, {0.5f, 1, 0, 1}, {0.5f, 1, 1, 0}, {0.5f, -1, 1, 0}, {0.5f, -1, 0, -1}, {0, -1, 0, -1}},
                 segments);
}

// Each face is a grid whose points are pushed out from an inner box of half size
// 0.5 - bevel: flat in the middle, a quarter circle over each edge, an eighth of a
// sphere at each corner. The grid lines near the edges sit at equal angles (tan
// spacing), so the roundings are evenly smooth and the middle of a face is one quad.
MeshData MeshBuilder::RoundedBox(float bevel, int stepsPerEdge) {
    bevel = std::clamp(bevel, 1e-3f, 0.5f);
    const float inner = 0.5f - bevel;
    std::vector<float> lines;  // grid coordinates across a face, before rounding
    for (int k = stepsPerEdge; k >= 1; --k)
        lines.push_back(-inner - bevel * std::tan(float(M_PI) * 0.25f * float(k) / float(stepsPerEdge)));
    lines.push_back(-inner);
    for (size_t i = lines.size(); i-- > 0;) lines.push_back(-lines[i]);
    if (inner <= 0.f) lines.erase(lines.begin() + long(stepsPerEdge));  // the two middle lines meet

    struct Face {
        Vec3 normal, right, up;
    };
    const Face faces[] = {{{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                          {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
                          {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}};
    MeshData mesh;
    const auto n = uint32_t(lines.size());
    for (const Face& f : faces) {
        uint32_t base = uint32_t(mesh.vertices.size());
        for (uint32_t j = 0; j < n; ++j)
            for (uint32_t i = 0; i < n; ++i) {
                // A point on the cube of half size `inner + bevel` scaled so the tan
                // spacing holds, then pulled onto the rounded surface.
                Vec3 p = f.normal * (inner + bevel) + f.right * lines[i] + f.up * lines[j];
                Vec3 core = glm::clamp(p, Vec3(-inner), Vec3(inner));
                Vec3 normal = math::Normalized(p - core);
                MeshVertex v;
                v.position = core + normal * bevel;
                v.normal = normal;
                v.uv = {float(i) / float(n - 1), 1.f - float(j) / float(n - 1)};
                mesh.vertices.push_back(v);
            }
        for (uint32_t j = 0; j + 1 < n; ++j)
            for (uint32_t i = 0; i + 1 < n; ++i) {
                uint32_t a = base + j * n + i;
                AddTriangle(mesh, a, a + 1, a + n + 1);
                AddTriangle(mesh, a, a + n + 1, a + n);
            }
    }
    return mesh;
}

// The cylinder's profile with each rim turned into a quarter circle of radius `bevel`.
MeshData MeshBuilder::RoundedCylinder(float bevel, int segments, int stepsPerEdge) {
    bevel = std::clamp(bevel, 1e-3f, 0.5f);
    std::vector<ProfilePoint> profile{{0, 1, 0, 1}};
    for (int cap = 0; cap < 2; ++cap) {
        float centreY = cap == 0 ? 1.f - bevel : -1.f + bevel;
        for (int k = 0; k <= stepsPerEdge; ++k) {
            // From straight up to straight out on top, from straight out to down below.
            float a = float(M_PI) * 0.5f * float(k + cap * stepsPerEdge) / float(stepsPerEdge);
            float s = std::sin(a), c = std::cos(a);
            profile.push_back({0.5f - bevel + bevel * s, centreY + bevel * c, s, c});
        }
    }
    profile.push_back({0, -1, 0, -1});
    return Lathe(profile, segments);
}

MeshData MeshBuilder::Plane() {
    MeshData mesh;
    AddFace(mesh, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}, {5, 5});
    return mesh;
}

MeshData MeshBuilder::Quad() {
    MeshData mesh;
    AddFace(mesh, {0, 0, 0}, {0, 0, -1}, {1, 0, 0}, {0, 1, 0}, {0.5f, 0.5f});
    return mesh;
}

MeshData MeshBuilder::Lathe(const std::vector<ProfilePoint>& profile, int segments) {
    MeshData mesh;
    for (size_t i = 0; i < profile.size(); ++i) {
        const ProfilePoint& p = profile[i];
        for (int j = 0; j <= segments; ++j) {
            float a = 2.f * float(M_PI) * float(j) / float(segments);
            float c = std::cos(a), s = std::sin(a);
            MeshVertex v;
            v.position = {p.radius * c, p.y, p.radius * s};
            v.normal = math::Normalized({p.normalRadial * c, p.normalY, p.normalRadial * s});
            v.uv = {float(j) / float(segments), float(i) / float(profile.size() - 1)};
            mesh.vertices.push_back(v);
        }
    }
    auto at = [segments](size_t ring, int j) { return uint32_t(ring * size_t(segments + 1) + size_t(j)); };
    for (size_t i = 0; i + 1 < profile.size(); ++i)
        for (int j = 0; j < segments; ++j) {
            AddTriangle(mesh, at(i, j), at(i, j + 1), at(i + 1, j + 1));
            AddTriangle(mesh, at(i, j), at(i + 1, j + 1), at(i + 1, j));
        }
    return mesh;
}

void MeshBuilder::AddFace(MeshData& mesh, Vec3 centre, Vec3 normal, Vec3 right, Vec3 up, Vec2 halfSize) {
    Vec3 r = right * halfSize.x, u = up * halfSize.y;
    Vec3 n = math::Normalized(normal);
    uint32_t base = uint32_t(mesh.vertices.size());
    mesh.vertices.push_back({centre - r - u, n, {0, 1}});
    mesh.vertices.push_back({centre + r - u, n, {1, 1}});
    mesh.vertices.push_back({centre + r + u, n, {1, 0}});
    mesh.vertices.push_back({centre - r + u, n, {0, 0}});
    AddTriangle(mesh, base, base + 1, base + 2);
    AddTriangle(mesh, base, base + 2, base + 3);
}

void MeshBuilder::AddTriangle(MeshData& mesh, uint32_t a, uint32_t b, uint32_t c) {
    const MeshVertex &va = mesh.vertices[a], &vb = mesh.vertices[b], &vc = mesh.vertices[c];
    Vec3 cross = glm::cross(vb.position - va.position, vc.position - va.position);
    if (glm::length(cross) < 1e-7f) return;
    if (glm::dot(cross, va.normal + vb.normal + vc.normal) < 0) std::swap(b, c);
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

}  // namespace sf
