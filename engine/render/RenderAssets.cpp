/*
 * Turns JSON entries into shared meshes, materials and textures, so that repeated requests for the
 * same content return the same object. Mesh, Material and Texture each lock one process-wide set
 * of caches, derive a text key, look it up and on a miss build the object; failures are not
 * stored, so a later request tries again. A material pulls in its textures by calling Texture
 * while Material still holds the lock. Keys hold the entry's text and not root, so entries loaded
 * under one root stay in use until ClearCache. Model files need a loader registered for their
 * extension before Mesh is asked for them.
 */
#include "engine/render/RenderAssets.hpp"

#include "engine/core/AsciiCase.hpp"
#include "engine/render/MeshFactory.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <mutex>

namespace engine {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The mutex is recursive because Material reaches Texture through ReadMaterial on the same thread
// while holding it. Mesh loaders also run under it and may call back into RenderAssets; a plain
// mutex would deadlock there.
struct Caches {
    std::recursive_mutex mutex;
    std::map<std::string, std::shared_ptr<engine::Mesh>> meshes;
    std::map<std::string, std::shared_ptr<engine::Material>> materials;
    std::map<std::string, std::shared_ptr<engine::Texture>> textures;
    std::map<std::string, RenderAssets::MeshLoader> loaders;
};

// Allocated on first use and never deleted, so the caches can be reached from static initialisers
// and are not torn down before other static objects at exit.
Caches& TheCaches() {
    static Caches* caches = new Caches();
    return *caches;
}

fs::path Resolve(const std::string& path, const fs::path& root) {
    fs::path p(path);
    return p.is_absolute() ? p : root / p;
}

// Smooth value noise in fractal octaves: rolling hills without any data file.
struct HillNoise {
    std::uint32_t seed = 1;
    float scale = 0.01f;
    int octaves = 4;
    float persistence = 0.5f;

    // Hashes a grid point and seed to a repeatable value from 0 to 1, both ends included. The
    // arithmetic is unsigned, so overflow wraps and negative coordinates are well defined.
    float Lattice(int x, int z) const {
        std::uint32_t h =
            std::uint32_t(x) * 374761393u + std::uint32_t(z) * 668265263u + seed * 2246822519u;
        h = (h ^ (h >> 13)) * 1274126177u;
        h ^= h >> 16;
        // Keeping 24 bits lets the integer fit a float exactly, so the division cannot round above
        // 1.
        return float(h & 0xffffff) / float(0xffffff);
    }
    float Smooth(float x, float z) const {
        // Floor, not truncation, keeps cells even across zero: x = -0.25 gives cell -1 and
        // fraction 0.75, where a plain cast would give cell 0 and fraction -0.25.
        int ix = int(std::floor(x)), iz = int(std::floor(z));
        float fx = x - float(ix), fz = z - float(iz);
        // Easing the fraction makes the slope zero at grid points, which hides creases between
        // cells: 0.25 becomes 0.15625, while 0, 0.5 and 1 stay put.
        fx = fx * fx * (3.0f - 2.0f * fx);
        fz = fz * fz * (3.0f - 2.0f * fz);
        float a = Lattice(ix, iz), b = Lattice(ix + 1, iz);
        float c = Lattice(ix, iz + 1), d = Lattice(ix + 1, iz + 1);
        return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fz;
    }
    // 0..1
    float operator()(float x, float z) const {
        float sum = 0.0f, amplitude = 1.0f, total = 0.0f, frequency = scale;
        // At least one octave runs, which keeps total above zero for the division at the end.
        for (int o = 0; o < std::max(octaves, 1); ++o) {
            // The shift per octave stops them all from reading grid point (0, 0) at the origin,
            // where the layers would otherwise repeat one value.
            sum += Smooth(x * frequency + 17.0f * o, z * frequency - 31.0f * o) * amplitude;
            total += amplitude;
            amplitude *= persistence;
            frequency *= 2.0f;
        }
        // Dividing by the summed amplitudes brings the result back to 0..1; four octaves at
        // persistence 0.5 add up to 1.875.
        return sum / total;
    }
};

// Expects a non-null error. Values of the wrong JSON type can throw from get or value; Mesh
// catches that and turns it into an error text.
std::shared_ptr<engine::Mesh> TerrainFromJson(const json& t, const fs::path& root,
                                              std::string* error) {
    TerrainDesc desc;
    if (t.contains("size")) {
        const json& s = t["size"];
        if (!s.is_array() || s.size() != 2 || !s[0].is_number() || !s[1].is_number()) {
            *error = "terrain size must be [x, z]";
            return nullptr;
        }
        desc.sizeX = s[0].get<float>();
        desc.sizeZ = s[1].get<float>();
    }
    if (t.contains("resolution")) {
        const json& r = t["resolution"];
        // One integer makes a square grid. A lone fraction such as 64.5 is refused, but inside an
        // array get<int> cuts it to 64.
        if (r.is_number_integer()) {
            desc.resolutionX = desc.resolutionZ = r.get<int>();
        } else if (r.is_array() && r.size() == 2) {
            desc.resolutionX = r[0].get<int>();
            desc.resolutionZ = r[1].get<int>();
        } else {
            *error = "terrain resolution must be a number or [x, z]";
            return nullptr;
        }
        // Checked after both forms are read, so the limits hold for each axis whichever way it was
        // written.
        if (desc.resolutionX < 1 || desc.resolutionZ < 1 || desc.resolutionX > 2048 ||
            desc.resolutionZ > 2048) {
            *error = "terrain resolution must be 1..2048";
            return nullptr;
        }
    }
    float height = t.value("height", 20.0f);
    desc.uvTiling = t.value("uvTiling", 1.0f);
    // A heightmap takes precedence: when it is present, "noise" is not read at all.
    if (t.contains("heightmap")) {
        std::string path = t["heightmap"].get<std::string>();
        // Held by shared_ptr because the height function captures it: copies of that std::function
        // then share the pixels instead of duplicating them.
        auto image = std::make_shared<Image>(Image::Load(Resolve(path, root).string(), error));
        if (image->empty()) return nullptr;
        float sx = desc.sizeX, sz = desc.sizeZ;
        // Bilinear lookup of the red channel; the picture's top row is the far (+Z) edge.
        desc.height = [image, sx, sz, height](float x, float z) {
            // Scaling by width - 1 puts x = sx exactly on the last column. With 5 columns and sx =
            // 500, x = 187.5 gives u = 1.5, halfway between columns 1 and 2.
            float u = std::clamp(x / sx, 0.0f, 1.0f) * float(image->width - 1);
            float v = (1.0f - std::clamp(z / sz, 0.0f, 1.0f)) * float(image->height - 1);
            int x0 = int(u), y0 = int(v);
            // On the last column or row there is no next pixel, so the neighbour is clamped to the
            // edge and the blend uses the same pixel twice.
            int x1 = std::min(x0 + 1, image->width - 1), y1 = std::min(y0 + 1, image->height - 1);
            float fx = u - float(x0), fy = v - float(y0);
            auto h = [&](int px, int py) { return float(image->at(px, py).r) / 255.0f; };
            float top = h(x0, y0) + (h(x1, y0) - h(x0, y0)) * fx;
            float bottom = h(x0, y1) + (h(x1, y1) - h(x0, y1)) * fx;
            return (top + (bottom - top) * fy) * height;
        };
    } else {
        HillNoise noise;
        if (t.contains("noise")) {
            const json& n = t["noise"];
            noise.seed = n.value("seed", 1u);
            noise.scale = n.value("scale", 0.01f);
            noise.octaves = n.value("octaves", 4);
            noise.persistence = n.value("persistence", 0.5f);
        }
        desc.height = [noise, height](float x, float z) { return noise(x, z) * height; };
    }
    auto mesh = MeshFactory::Terrain(desc);
    mesh->name = "terrain";
    return mesh;
}

// The caller has already checked that "faces" exists. One unreadable face fails the whole cube.
std::shared_ptr<engine::Texture> CubeFromJson(const json& entry, const fs::path& root,
                                              std::string* error) {
    const json& faces = entry["faces"];
    if (!faces.is_array() || faces.size() != 6) {
        *error = "a cube map needs \"faces\": [+x, -x, +y, -y, +z, -z] (a face may be null)";
        return nullptr;
    }
    std::array<Image, 6> images;
    for (int f = 0; f < 6; ++f) {
        // A null face leaves its slot as an empty Image and keeps the others in their positions.
        if (faces[f].is_null()) continue;
        if (!faces[f].is_string()) {
            *error = "cube map face " + std::to_string(f) + " must be a path or null";
            return nullptr;
        }
        images[f] = Image::Load(Resolve(faces[f].get<std::string>(), root).string(), error);
        if (images[f].empty()) return nullptr;
    }
    return engine::Texture::Cube(std::move(images), entry.dump());
}

// Writes out only when both numbers are present, so a failed read leaves the earlier value.
bool ReadVec2(const json& j, glm::vec2& out) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>()};
    return true;
}

// Fills a material from its JSON description; false with the reason in error.
bool ReadMaterial(const json& entry, const fs::path& root, engine::Material& m,
                  std::string* error) {
    if (!entry.is_object()) {
        *error = "a material is a file name or an object";
        return false;
    }
    // The right side is built in full before it is assigned, so callers may pass *error itself as
    // the text; a texture failure then reads "/texture: " followed by its own reason.
    auto fail = [&](const std::string& key, const std::string& what) {
        *error = "/" + key + ": " + what;
        return false;
    };
    // An unknown key is an error, which exposes typing mistakes in content. Keys come in sorted
    // order, so "texture" overrides "mainTexture" if both are given. On failure m may be half
    // filled; Material drops it.
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        const std::string& key = it.key();
        const json& v = it.value();
        if (key == "name") {
            if (!v.is_string()) return fail(key, "must be a string");
            m.name = v.get<std::string>();
        } else if (key == "shader") {
            auto kind = v.is_string() ? ShaderKindFromName(v.get<std::string>()) : std::nullopt;
            if (!kind)
                return fail(key, "unknown shader " + v.dump() +
                                     " (Lit, Unlit, Transparent, Emissive, Sky, ScopeLens, "
                                     "Terrain, Particle)");
            m.shader = *kind;
        } else if (key == "color") {
            if (!RenderAssets::ParseColor(v, m.color)) return fail(key, "not a colour");
        } else if (key == "emission") {
            if (!RenderAssets::ParseColor(v, m.emissionColor)) return fail(key, "not a colour");
        } else if (key == "texture" || key == "mainTexture") {
            m.mainTexture = RenderAssets::Texture(v, root, error);
            if (!m.mainTexture) return fail(key, *error);
        } else if (key == "textureScale") {
            if (!ReadVec2(v, m.mainTextureScale)) return fail(key, "must be [x, y]");
        } else if (key == "textureOffset") {
            if (!ReadVec2(v, m.mainTextureOffset)) return fail(key, "must be [x, y]");
        } else if (key == "doubleSided") {
            if (!v.is_boolean()) return fail(key, "must be true or false");
            m.doubleSided = v.get<bool>();
        } else if (!key.empty() && key[0] == '_') {
            glm::vec4 c;
            if (v.is_number()) {
                m.SetFloat(key, v.get<float>());
            } else if (RenderAssets::ParseColor(v, c)) {
                // Colour is tried before texture because both may be strings. "#ff0000" parses as
                // a colour, while "textures/a.png" fails ParseColor and goes on as a path.
                m.SetColor(key, c);
            } else if (v.is_string() || v.is_object()) {
                auto tex = RenderAssets::Texture(v, root, error);
                if (!tex) return fail(key, *error);
                m.SetTexture(key, tex);
            } else {
                return fail(key, "a property is a number, a colour or a texture");
            }
        } else {
            return fail(key, "unknown material key");
        }
    }
    return true;
}

}  // namespace

// Works on a local colour and assigns out only on success. Alpha is 1 when left out, and array
// numbers are not clamped, so values above 1 pass through.
bool RenderAssets::ParseColor(const json& j, glm::vec4& out) {
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        glm::vec4 c(1.0f);
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return false;
            c[int(i)] = j[i].get<float>();
        }
        out = c;
        return true;
    }
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (s.size() != 7 && s.size() != 9) return false;
        if (s[0] != '#') return false;
        glm::vec4 c(1.0f);
        // Takes two hex digits per channel, i = 1, 3, 5, 7 giving channels 0 to 3. In "#ff8000",
        // "80" is 8 * 16 + 0 = 128, so green is about 0.502.
        for (std::size_t i = 1; i < s.size(); i += 2) {
            int value = 0;
            for (int k = 0; k < 2; ++k) {
                char ch = char(std::tolower(static_cast<unsigned char>(s[i + k])));
                int digit = std::isdigit(static_cast<unsigned char>(ch)) ? ch - '0'
                            : (ch >= 'a' && ch <= 'f')                   ? ch - 'a' + 10
                                                                         : -1;
                if (digit < 0) return false;
                value = value * 16 + digit;
            }
            c[int(i / 2)] = float(value) / 255.0f;
        }
        out = c;
        return true;
    }
    return false;
}

std::shared_ptr<engine::Mesh> RenderAssets::Mesh(const json& entry, const fs::path& root,
                                                 std::string* error) {
    std::string scratch;
    if (!error) error = &scratch;
    Caches& c = TheCaches();
    std::lock_guard lock(c.mutex);
    // Objects are keyed by their dumped text, which has sorted keys and no spacing, so the same
    // description written in another order finds the same mesh.
    std::string key = entry.is_string() ? entry.get<std::string>() : entry.dump();
    if (auto it = c.meshes.find(key); it != c.meshes.end()) return it->second;
    std::shared_ptr<engine::Mesh> mesh;
    if (entry.is_string()) {
        const std::string name = entry.get<std::string>();
        // Built-in names are tried first, so they need no loader or file.
        mesh = MeshFactory::Primitive(name);
        if (!mesh) {
            // Lower-cased to match how RegisterMeshLoader stores endings: "Tree.GLTF" looks up
            // ".gltf".
            std::string ext = AsciiLower(fs::path(name).extension().string());
            auto loader = c.loaders.find(ext);
            if (loader == c.loaders.end()) {
                *error = "unknown mesh \"" + name +
                         "\" (box, sphere, capsule, cylinder, cone, plane, quad or a model file)";
                return nullptr;
            }
            fs::path file = Resolve(name, root);
            mesh = loader->second(file, error);
            if (!mesh) return nullptr;
        }
    } else if (entry.is_object() && entry.contains("terrain") && entry["terrain"].is_object()) {
        try {
            mesh = TerrainFromJson(entry["terrain"], root, error);
        } catch (const json::exception& e) {
            *error = std::string("terrain: ") + e.what();
            return nullptr;
        }
        if (!mesh) return nullptr;
    } else {
        *error = "a mesh is a primitive name, a model path or {\"terrain\": {...}}";
        return nullptr;
    }
    c.meshes.emplace(key, mesh);
    return mesh;
}

std::shared_ptr<engine::Material> RenderAssets::Material(const json& entry, const fs::path& root,
                                                         std::string* error) {
    std::string scratch;
    if (!error) error = &scratch;
    Caches& c = TheCaches();
    std::lock_guard lock(c.mutex);
    if (entry.is_object()) {
        // Inline materials belong to their renderer: not shared through the cache.
        auto m = std::make_shared<engine::Material>();
        if (!ReadMaterial(entry, root, *m, error)) return nullptr;
        return m;
    }
    if (!entry.is_string()) {
        *error = "a material is a file name or an object";
        return nullptr;
    }
    std::string name = entry.get<std::string>();
    fs::path rel(name);
    // A bare name is a shorthand: "Grass" becomes "materials/Grass.json", so both spellings share
    // one cache entry. Forward slashes in the key keep it the same on every platform.
    if (rel.extension().empty()) rel = fs::path("materials") / (name + ".json");
    std::string key = rel.generic_string();
    if (auto it = c.materials.find(key); it != c.materials.end()) return it->second;
    fs::path file = Resolve(key, root);
    std::ifstream in(file);
    if (!in) {
        *error = "material file " + key + " not found under " + root.string();
        return nullptr;
    }
    // With exceptions turned off, malformed text yields a discarded value, handled below as an
    // ordinary error.
    json doc = json::parse(in, nullptr, false);
    if (doc.is_discarded()) {
        *error = key + ": not valid JSON";
        return nullptr;
    }
    auto m = std::make_shared<engine::Material>();
    // Set before reading so that a "name" key in the file can replace it.
    m->name = rel.stem().string();
    if (!ReadMaterial(doc, root, *m, error)) {
        *error = key + ": " + *error;
        return nullptr;
    }
    // Every later request gets this same object, so a change made through one holder shows in all
    // of them.
    c.materials.emplace(key, m);
    return m;
}

std::shared_ptr<engine::Texture> RenderAssets::Texture(const json& entry, const fs::path& root,
                                                       std::string* error) {
    std::string scratch;
    if (!error) error = &scratch;
    Caches& c = TheCaches();
    std::lock_guard lock(c.mutex);
    std::string key = entry.is_string() ? entry.get<std::string>() : entry.dump();
    if (auto it = c.textures.find(key); it != c.textures.end()) return it->second;
    std::shared_ptr<engine::Texture> tex;
    if (entry.is_string()) {
        tex = engine::Texture::Load(Resolve(key, root).string(), error);
        // Named by the path as content wrote it, not by the resolved file path.
        if (tex) tex->name = key;
    } else if (entry.is_object() && entry.contains("faces")) {
        tex = CubeFromJson(entry, root, error);
    } else {
        *error = "a texture is an image path or {\"faces\": [...]}";
    }
    if (!tex) return nullptr;
    c.textures.emplace(key, tex);
    return tex;
}

// Accepts "GLTF", "gltf" or ".gltf" and stores ".gltf". Meshes already cached are unaffected by a
// new loader.
void RenderAssets::RegisterMeshLoader(const std::string& extension, MeshLoader loader) {
    Caches& c = TheCaches();
    std::lock_guard lock(c.mutex);
    std::string ext = AsciiLower(extension);
    if (!ext.empty() && ext[0] != '.') ext = "." + ext;
    c.loaders[ext] = std::move(loader);
}

// Registered loaders are kept. Assets still held elsewhere stay alive, but the next request builds
// a separate object.
void RenderAssets::ClearCache() {
    Caches& c = TheCaches();
    std::lock_guard lock(c.mutex);
    c.meshes.clear();
    c.materials.clear();
    c.textures.clear();
}

}  // namespace engine
