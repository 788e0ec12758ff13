/*
 * Builds meshes by filling a Builder with positions, normals, texture coordinates and indices,
 * then moving them into a Mesh. Round shapes are mostly a 2D profile turned about the y axis by
 * Revolve, with Cap closing flat ends; flat-sided ones add their faces directly. Each generator
 * checks its arguments first and returns through Empty when they fail. Triangle direction is
 * settled in one place, Builder::Tri, from the vertex normals, so a wrong normal also turns the
 * surface round.
 */
#include "engine/render/Primitives.h"

#include <cmath>
#include <string>

#include "engine/core/Debug.h"

namespace engine {
namespace {

// Mesh data under construction. v, n and t run in parallel, one entry per vertex, so vertices
// should go in through Add; Tri reads positions and normals by index and needs its corners added
// beforehand.
struct Builder {
  std::vector<Vector3> v, n;
  std::vector<Vector2> t;
  std::vector<std::uint32_t> idx;

  std::uint32_t Add(Vector3 p, Vector3 nor, Vector2 uv) {
    v.push_back(p);
    n.push_back(nor);
    t.push_back(uv);
    return static_cast<std::uint32_t>(v.size() - 1);
  }
  // Adds a triangle facing along the average normal of its corners; the
  // generators then never have to reason about winding per surface.
  void Tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    Vector3 f = glm::cross(v[b] - v[a], v[c] - v[a]);
    // f is twice the triangle's area in length, so the test drops slivers whose cross product is
    // shorter than 1e-10. Very small meshes can lose real triangles here.
    if (glm::dot(f, f) < 1e-20f) return;  // degenerate (a pole)
    Vector3 avg = n[a] + n[b] + n[c];
    // Corners (0,0,0), (1,0,0), (0,0,1) with normals +y give f = (0,-1,0); the dot product is
    // negative, so b and c trade places.
    if (glm::dot(f, avg) < 0) std::swap(b, c);
    idx.insert(idx.end(), {a, b, c});
  }
  // Corners must go round the outline in either direction. The split runs along a-c, so a crossed
  // order would give overlapping triangles.
  void QuadIdx(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    Tri(a, b, c);
    Tri(a, c, d);
  }
  // A (cols+1) x (rows+1) grid of vertices starting at base, quads between.
  void Grid(std::uint32_t base, int cols, int rows) {
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < cols; ++c) {
        auto at = [&](int cc, int rr) {
          // Rows are stored one after another with cols + 1 vertices each: for cols = 2, at(1, 1)
          // is base + 4. Callers must add vertices in this order.
          return base + static_cast<std::uint32_t>(rr * (cols + 1) + cc);
        };
        QuadIdx(at(c, r), at(c + 1, r), at(c + 1, r + 1), at(c, r + 1));
      }
    }
  }
  // Moves the arrays out, so the builder is spent afterwards.
  std::shared_ptr<Mesh> Make(const std::string& name) {
    auto m = std::make_shared<Mesh>(name);
    m->vertices(std::move(v));
    m->normals(std::move(n));
    m->uv(std::move(t));
    m->SetTriangles(std::move(idx), 0);
    return m;
  }
};

// Logs the reason and returns a mesh without geometry rather than null, so a caller can use the
// result without a null check.
std::shared_ptr<Mesh> Empty(const std::string& name, const std::string& why) {
  Debug::LogError("Primitives::" + name + ": " + why);
  return std::make_shared<Mesh>(name);
}

// A disc cap at height y facing dir (+1 up, -1 down).
void Cap(Builder& b, float radius, float y, float dir, int segments) {
  std::uint32_t centre = b.Add({0, y, 0}, {0, dir, 0}, {0.5f, 0.5f});
  std::uint32_t first = static_cast<std::uint32_t>(b.v.size());
  // The last rim vertex repeats the first, so first + i + 1 needs no wrap-around. The cap has its
  // own vertices because its normal differs from the side's, which keeps the rim a hard edge.
  for (int i = 0; i <= segments; ++i) {
    float a = 2 * kPi * i / segments;
    float x = std::cos(a), z = std::sin(a);
    b.Add({x * radius, y, z * radius}, {0, dir, 0}, {0.5f + x * 0.5f, 0.5f + z * 0.5f});
  }
  for (int i = 0; i < segments; ++i) b.Tri(centre, first + i, first + i + 1);
}

// Revolves profile points (with their 2D normals) about y.
void Revolve(Builder& b, const std::vector<Vector2>& p, const std::vector<Vector2>& pn,
             int segments) {
  // v runs along the profile's length so textures do not stretch on long parts.
  std::vector<float> len(p.size(), 0);
  for (std::size_t i = 1; i < p.size(); ++i) len[i] = len[i - 1] + glm::length(p[i] - p[i - 1]);
  // A profile whose points all coincide has length 0; dividing by 1 instead keeps v finite. p must
  // not be empty, as len.back() is read.
  float total = len.back() > 0 ? len.back() : 1;
  std::uint32_t base = static_cast<std::uint32_t>(b.v.size());
  for (std::size_t r = 0; r < p.size(); ++r) {
    // The column at s = segments lies on the one at s = 0 but has u = 1. Sharing them would
    // squeeze the whole texture backwards into the last column.
    for (int s = 0; s <= segments; ++s) {
      float a = 2 * kPi * s / segments;
      float c = std::cos(a), si = std::sin(a);
      b.Add({p[r].x * c, p[r].y, p[r].x * si}, Normalized({pn[r].x * c, pn[r].y, pn[r].x * si}),
            {static_cast<float>(s) / segments, len[r] / total});
    }
  }
  b.Grid(base, segments, static_cast<int>(p.size()) - 1);
}

// Gives each point the normal of the line between its neighbours, so corners are shaded smoothly.
// Listing a corner twice makes it hard: in (1,0), (1,1), (1,1), (0,1) the two middle points get
// (1,0) and (0,1). Listing a profile top to bottom turns the normals, and with them the faces,
// inwards.
std::vector<Vector2> ProfileNormals(const std::vector<Vector2>& p) {
  std::vector<Vector2> out(p.size());
  for (std::size_t i = 0; i < p.size(); ++i) {
    Vector2 prev = p[i > 0 ? i - 1 : i], next = p[i + 1 < p.size() ? i + 1 : i];
    Vector2 d = next - prev;
    // The outward side of a bottom-to-top profile is to the right of its direction.
    Vector2 nn(d.y, -d.x);
    float l = glm::length(nn);
    // When the neighbours coincide there is no direction to use, so the normal points straight out
    // from the axis.
    out[i] = l > 1e-9f ? nn / l : Vector2(1, 0);
  }
  return out;
}

// Ear clipping of a simple polygon; gives triangles as index triples.
std::vector<std::uint32_t> Triangulate(const std::vector<Vector2>& pts) {
  std::vector<std::uint32_t> out;
  std::vector<std::uint32_t> ring(pts.size());
  for (std::size_t i = 0; i < pts.size(); ++i) ring[i] = static_cast<std::uint32_t>(i);
  float area = 0;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    const Vector2& a = pts[i];
    const Vector2& c = pts[(i + 1) % pts.size()];
    area += a.x * c.y - c.x * a.y;
  }
  // area is twice the signed area, positive for a counter-clockwise outline. Multiplying by sign
  // lets the corner tests below serve both directions.
  const float sign = area >= 0 ? 1.0f : -1.0f;
  auto cross = [](Vector2 o, Vector2 a, Vector2 c) {
    return (a.x - o.x) * (c.y - o.y) - (a.y - o.y) * (c.x - o.x);
  };
  // Each pass removes one corner or leaves the loop, so this count is only a second bound.
  int guard = static_cast<int>(pts.size() * pts.size()) + 8;
  while (ring.size() > 3 && guard-- > 0) {
    bool clipped = false;
    for (std::size_t i = 0; i < ring.size(); ++i) {
      std::uint32_t ia = ring[(i + ring.size() - 1) % ring.size()], ib = ring[i],
                    ic = ring[(i + 1) % ring.size()];
      if (cross(pts[ia], pts[ib], pts[ic]) * sign <= 0) continue;  // reflex corner
      bool inside = false;
      for (std::uint32_t k : ring) {
        if (k == ia || k == ib || k == ic) continue;
        Vector2 p = pts[k];
        // Points on the triangle's border count as inside, so an ear touching another corner is
        // not cut.
        if (cross(pts[ia], pts[ib], p) * sign >= 0 && cross(pts[ib], pts[ic], p) * sign >= 0 &&
            cross(pts[ic], pts[ia], p) * sign >= 0) {
          inside = true;
          break;
        }
      }
      if (inside) continue;
      out.insert(out.end(), {ia, ib, ic});
      ring.erase(ring.begin() + static_cast<long>(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // not simple: fill what is left as a fan
  }
  // Also emits the last triangle of a normal run, when exactly three corners remain.
  for (std::size_t i = 1; i + 1 < ring.size(); ++i)
    out.insert(out.end(), {ring[0], ring[i], ring[i + 1]});
  return out;
}

}  // namespace

std::shared_ptr<Mesh> Primitives::Box(Vector3 size) {
  if (size.x <= 0 || size.y <= 0 || size.z <= 0) return Empty("Box", "size must be positive");
  Builder b;
  Vector3 h = size * 0.5f;
  // Each face gets four vertices of its own, 24 in all, so that normals stay flat and edges hard.
  const Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vector3& nor : normals) {
    // Two axes spanning the face.
    Vector3 u = std::fabs(nor.y) > 0.5f ? Vector3(1, 0, 0) : glm::cross(Vector3(0, 1, 0), nor);
    Vector3 w = glm::cross(nor, u);
    std::uint32_t base = static_cast<std::uint32_t>(b.v.size());
    for (int j = 0; j < 2; ++j)
      for (int i = 0; i < 2; ++i) {
        // Corners are built on a cube from -1 to 1 and scaled by the half size: for size (2, 4, 6)
        // the first corner of the +x face is (1, -1, 1) and becomes (1, -2, 3).
        Vector3 p = nor + u * (i * 2.0f - 1) + w * (j * 2.0f - 1);
        b.Add(p * h, nor, {static_cast<float>(i), static_cast<float>(j)});
      }
    // Vertices were added row by row, so the last two are swapped to go round the face.
    b.QuadIdx(base, base + 1, base + 3, base + 2);
  }
  return b.Make("Box");
}

std::shared_ptr<Mesh> Primitives::Sphere(float radius, int segments, int rings) {
  if (radius <= 0 || segments < 3 || rings < 2)
    return Empty("Sphere", "needs a positive radius, 3 segments and 2 rings");
  Builder b;
  for (int r = 0; r <= rings; ++r) {
    float phi = kPi * r / rings;  // 0 at the bottom pole
    for (int s = 0; s <= segments; ++s) {
      float th = 2 * kPi * s / segments;
      // On a sphere about the origin the unit normal is also the direction of the point, so the
      // position is just this scaled by the radius.
      Vector3 nor(std::sin(phi) * std::cos(th), -std::cos(phi), std::sin(phi) * std::sin(th));
      b.Add(nor * radius, nor, {static_cast<float>(s) / segments, static_cast<float>(r) / rings});
    }
  }
  b.Grid(0, segments, rings);
  return b.Make("Sphere");
}

std::shared_ptr<Mesh> Primitives::Cylinder(float radius, float height, int segments) {
  if (radius <= 0 || height <= 0 || segments < 3)
    return Empty("Cylinder", "needs a positive radius and height and 3 segments");
  Builder b;
  float h = height * 0.5f;
  // Both profile normals are horizontal, so the side is shaded as a round wall; the caps bring
  // separate rim vertices with vertical normals.
  Revolve(b, {{radius, -h}, {radius, h}}, {{1, 0}, {1, 0}}, segments);
  Cap(b, radius, h, 1, segments);
  Cap(b, radius, -h, -1, segments);
  return b.Make("Cylinder");
}

std::shared_ptr<Mesh> Primitives::Cone(float radius, float height, int segments) {
  if (radius <= 0 || height <= 0 || segments < 3)
    return Empty("Cone", "needs a positive radius and height and 3 segments");
  Builder b;
  float h = height * 0.5f;
  // The side runs along (-radius, height), and (height, radius) is perpendicular to it and points
  // outwards. Radius 0.5 and height 1 give about (0.89, 0.45). At the apex the ring has radius 0,
  // so one triangle of each side quad has no area and Tri drops it.
  Vector2 slope = glm::normalize(Vector2(height, radius));
  // The apex is a small ring so each side column keeps its own normal.
  Revolve(b, {{radius, -h}, {0, h}}, {slope, slope}, segments);
  Cap(b, radius, -h, -1, segments);
  return b.Make("Cone");
}

std::shared_ptr<Mesh> Primitives::Capsule(float radius, float height, int segments, int rings) {
  if (radius <= 0 || segments < 3 || rings < 1)
    return Empty("Capsule", "needs a positive radius, 3 segments and 1 ring");
  // height is the full length including both domes, and half is half the straight part: radius 0.5
  // and height 2 give 0.5, with poles at y = -1 and 1. A height below twice the radius gives a
  // sphere, taller than asked.
  float half = std::max(0.0f, height * 0.5f - radius);
  std::vector<Vector2> p, pn;
  for (int r = 0; r <= rings; ++r) {  // bottom hemisphere, pole to equator
    float a = -kPi / 2 + (kPi / 2) * r / rings;
    p.push_back({radius * std::cos(a), -half + radius * std::sin(a)});
    pn.push_back({std::cos(a), std::sin(a)});
  }
  // The equator is added a second time at +half; the grid row between the two equators forms the
  // straight wall.
  for (int r = 0; r <= rings; ++r) {  // top hemisphere, equator to pole
    float a = (kPi / 2) * r / rings;
    p.push_back({radius * std::cos(a), half + radius * std::sin(a)});
    pn.push_back({std::cos(a), std::sin(a)});
  }
  Builder b;
  Revolve(b, p, pn, segments);
  return b.Make("Capsule");
}

std::shared_ptr<Mesh> Primitives::Torus(float majorRadius, float minorRadius, int segments,
                                        int sides) {
  if (majorRadius <= 0 || minorRadius <= 0 || segments < 3 || sides < 3)
    return Empty("Torus", "needs positive radii, 3 segments and 3 sides");
  std::vector<Vector2> p, pn;
  // Goes once round the tube from its underside, outer side first, which keeps the normals
  // pointing out of the tube. The last point repeats the first so v can reach 1 where the tube
  // closes.
  for (int s = 0; s <= sides; ++s) {
    float a = -kPi / 2 + 2 * kPi * s / sides;
    pn.push_back({std::cos(a), std::sin(a)});
    p.push_back({majorRadius + minorRadius * std::cos(a), minorRadius * std::sin(a)});
  }
  Builder b;
  Revolve(b, p, pn, segments);
  return b.Make("Torus");
}

std::shared_ptr<Mesh> Primitives::Lathe(const std::vector<Vector2>& profile, int segments) {
  if (profile.size() < 2 || segments < 3)
    return Empty("Lathe", "needs a profile of 2 points and 3 segments");
  // NaN compares false with 0, so the finite tests are needed besides the sign test. Ends are not
  // capped: a closed solid needs a profile that starts and ends at x = 0.
  for (auto& q : profile)
    if (q.x < 0 || !std::isfinite(q.x) || !std::isfinite(q.y))
      return Empty("Lathe", "profile radii must be finite and not negative");
  Builder b;
  Revolve(b, profile, ProfileNormals(profile), segments);
  return b.Make("Lathe");
}

std::shared_ptr<Mesh> Primitives::Extrusion(const std::vector<Vector2>& outline, float depth) {
  if (outline.size() < 3 || depth <= 0)
    return Empty("Extrusion", "needs an outline of 3 points and a positive depth");
  Builder b;
  float h = depth * 0.5f;
  Vector2 lo = outline[0], hi = outline[0];
  for (auto& q : outline) {
    lo = glm::min(lo, q);
    hi = glm::max(hi, q);
  }
  // The lower limit avoids dividing by zero when the outline has no width or height. The caps
  // stretch the outline's bounding box over 0..1: from x = 2 to 6, a point at 3 gets u = 0.25.
  Vector2 span = glm::max(hi - lo, Vector2(1e-6f));
  auto capUv = [&](Vector2 q) { return (q - lo) / span; };
  std::vector<std::uint32_t> tris = Triangulate(outline);
  // Both caps reuse the same triangles; their opposite normals make Tri reverse one of them.
  for (float z : {-h, h}) {
    std::uint32_t base = static_cast<std::uint32_t>(b.v.size());
    Vector3 nor(0, 0, z < 0 ? -1.0f : 1.0f);
    for (auto& q : outline) b.Add({q.x, q.y, z}, nor, capUv(q));
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3)
      b.Tri(base + tris[i], base + tris[i + 1], base + tris[i + 2]);
  }
  // Walls: flat-shaded, one quad per outline edge; outward is away from the centroid side.
  float area = 0, perimeter = 0, run = 0;
  // The outline is closed by the wrap-around, so the first point need not be repeated at the end.
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const Vector2& a = outline[i];
    const Vector2& c = outline[(i + 1) % outline.size()];
    area += a.x * c.y - c.x * a.y;
    perimeter += glm::length(c - a);
  }
  for (std::size_t i = 0; i < outline.size(); ++i) {
    Vector2 a = outline[i], c = outline[(i + 1) % outline.size()];
    Vector2 d = c - a;
    float len = glm::length(d);
    // Repeated points give an edge without a direction, and normalising it would divide by zero.
    if (len < 1e-9f) continue;
    // Outwards is right of the edge for a counter-clockwise outline and left otherwise. Edge (0,0)
    // to (1,0) of a counter-clockwise square gives (0,-1).
    Vector2 out2 = area >= 0 ? Vector2(d.y, -d.x) / len : Vector2(-d.y, d.x) / len;
    Vector3 nor(out2.x, out2.y, 0);
    // u advances by the share of the perimeter, so the texture wraps once round the walls: the
    // second side of a square covers 0.25 to 0.5.
    float u0 = run / perimeter, u1 = (run + len) / perimeter;
    run += len;
    std::uint32_t base = static_cast<std::uint32_t>(b.v.size());
    b.Add({a.x, a.y, -h}, nor, {u0, 0});
    b.Add({c.x, c.y, -h}, nor, {u1, 0});
    b.Add({c.x, c.y, h}, nor, {u1, 1});
    b.Add({a.x, a.y, h}, nor, {u0, 1});
    b.QuadIdx(base, base + 1, base + 2, base + 3);
  }
  return b.Make("Extrusion");
}

std::shared_ptr<Mesh> Primitives::Quad(Vector2 size) {
  if (size.x <= 0 || size.y <= 0) return Empty("Quad", "size must be positive");
  Builder b;
  Vector2 h = size * 0.5f;
  Vector3 nor(0, 0, -1);
  b.Add({-h.x, -h.y, 0}, nor, {0, 0});
  b.Add({h.x, -h.y, 0}, nor, {1, 0});
  b.Add({h.x, h.y, 0}, nor, {1, 1});
  b.Add({-h.x, h.y, 0}, nor, {0, 1});
  b.QuadIdx(0, 1, 2, 3);
  return b.Make("Quad");
}

std::shared_ptr<Mesh> Primitives::Plane(Vector2 size, int subdivisions) {
  if (size.x <= 0 || size.y <= 0 || subdivisions < 1)
    return Empty("Plane", "needs a positive size and 1 subdivision");
  Builder b;
  // Makes (subdivisions + 1) squared vertices, 121 for 10, row by row as Grid expects.
  for (int j = 0; j <= subdivisions; ++j)
    for (int i = 0; i <= subdivisions; ++i) {
      float u = static_cast<float>(i) / subdivisions, w = static_cast<float>(j) / subdivisions;
      b.Add({(u - 0.5f) * size.x, 0, (w - 0.5f) * size.y}, {0, 1, 0}, {u, w});
    }
  b.Grid(0, subdivisions, subdivisions);
  return b.Make("Plane");
}

// Names must match exactly, including case. Each match builds a new mesh, so callers that want to
// share one must keep it. Lathe and Extrusion are absent because they need points from the caller.
std::shared_ptr<Mesh> Primitives::ByName(const std::string& name) {
  if (name == "Box" || name == "Cube") return Box();
  if (name == "Sphere") return Sphere();
  if (name == "Cylinder") return Cylinder();
  if (name == "Cone") return Cone();
  if (name == "Capsule") return Capsule();
  if (name == "Torus") return Torus();
  if (name == "Quad") return Quad();
  if (name == "Plane") return Plane();
  return nullptr;
}

}  // namespace engine
