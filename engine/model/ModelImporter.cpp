/*
 * Reads glTF files into shared models and builds game objects from them. Load looks in a cache
 * keyed by full path, reads the file and hands its bytes to Parse, which checks size and JSON
 * nesting before tinygltf runs and then lets a Reader convert the result. The Reader takes nodes,
 * meshes, skins and animations in that order, because later steps index what earlier ones stored.
 * Its failures are thrown and become a null result with an error text in Parse. Build is a
 * separate step: it places the nodes under a root object, then adds the renderers.
 */
#include "engine/model/ModelImporter.hpp"

#include <tiny_gltf.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <set>

#include "engine/animation/AnimationClipLibrary.hpp"
#include "engine/core/AsciiCase.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/JsonDepth.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/model/PictureDecoder.hpp"
#include "engine/render/RenderAssets.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

namespace {

// ---- frame conversion (see Model.hpp) ----
Vector3 MirrorX(Vector3 v) {
    return {-v.x, v.y, v.z};
}
// Mirroring X keeps the x part of the rotation axis and reverses the turn about Y and Z: 30
// degrees about +Y becomes -30 degrees.
Quaternion MirrorX(Quaternion q) {
    return Quaternion(q.w, q.x, -q.y, -q.z);
}
// The mirror is its own inverse, so the right-hand s undoes it, m acts in the file's frame and the
// left-hand s mirrors the result. A translation of (2, 3, 4) comes out as (-2, 3, 4).
glm::mat4 MirrorX(const glm::mat4& m) {
    const glm::mat4 s = glm::scale(glm::mat4(1.f), glm::vec3(-1.f, 1.f, 1.f));
    return s * m * s;
}

// Carries the reason from Reader::Fail to Parse. It does not derive from std::exception, so Parse
// needs a catch of its own for it.
struct ImportError {
    std::string what;
};

// Limits that keep a hostile file from taking the machine: the largest model in the game is
// under 1 MB and its pictures 512 pixels square.
constexpr size_t kMaxFileBytes = size_t(64) << 20;  // a model file, or one it names
// That is 4194304. One Reader has a single total for all it reads, and the mesh copies made for
// skins are charged to it as well.
constexpr size_t kMaxComponents = size_t(4) << 20;  // numbers read from all accessors
constexpr int kMaxPictureSide = 2048;               // pixels
// Counted in steps below a root: a chain of 129 nodes passes, and a 130th node fails.
constexpr size_t kMaxNodeDepth = 128;

// a + b <= limit, without the sum wrapping.
bool FitsWithin(size_t a, size_t b, size_t limit) {
    // Testing a first keeps limit - a from wrapping. With a limit of 100, a = 60 and b = 50 fail
    // because 50 > 40, and a = 120 fails before the subtraction.
    return a <= limit && b <= limit - a;
}

// Pictures stay encoded until we decode them ourselves, so tinygltf's own decoder settings do
// not matter. tinygltf hands over a picture's buffer view without checking it against its
// buffer, so that is checked here before a byte is copied.
bool KeepImageBytes(tinygltf::Image* image, const int index, std::string* err, std::string*, int,
                    int, const unsigned char* bytes, int size, void* loading) {
    // Parse passes the model being loaded to SetImageLoader, so the view and buffer that the
    // picture names can be looked up here.
    const auto* model = static_cast<const tinygltf::Model*>(loading);
    if (image->bufferView >= 0) {
        const auto& view = model->bufferViews.at(size_t(image->bufferView));  // tinygltf checked
        const auto& buffer = model->buffers.at(size_t(view.buffer));
        // The length must also fit an int, because it replaces size below.
        if (!FitsWithin(view.byteOffset, view.byteLength, buffer.data.size()) ||
            view.byteLength > size_t(INT32_MAX)) {
            if (err) *err += "image[" + std::to_string(index) + "] runs past its buffer";
            return false;
        }
        size = int(view.byteLength);
    }
    if (size < 0) return false;
    image->image.assign(bytes, bytes + size);
    // TextureAt tests for this negative width to know that it has to decode the bytes.
    image->width = -1;  // marks "still encoded"
    return true;
}

// Files a .gltf names (buffers, pictures) are read only from beside it or below, never by an
// absolute path or through "..", only when they are plain files, and never past kMaxFileBytes.
struct ModelFolder {
    std::filesystem::path base;
    std::optional<std::filesystem::path> Resolve(const std::string& uri) const {
        // Normalising first folds inner "..": "a/../b.bin" becomes "b.bin" and passes, while
        // "a/../../b.bin" becomes "../b.bin" and is refused for its first part.
        const std::filesystem::path relative = std::filesystem::path(uri).lexically_normal();
        if (uri.empty() || relative.is_absolute() || relative.has_root_name() ||
            relative.begin() == relative.end() || *relative.begin() == "..")
            return std::nullopt;
        return base / relative;
    }
};

// The error_code overload makes a path that cannot be examined count as missing instead of
// throwing.
bool ModelFileExists(const std::string& path, void*) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// tinygltf joins base_dir and the uri itself; the uri part is checked here.
std::string ModelFilePath(const std::string& path, void*) {
    return path;
}

bool ReadModelFile(std::vector<unsigned char>* out, std::string* err, const std::string& path,
                   void* folder) {
    const auto* f = static_cast<const ModelFolder*>(folder);
    std::error_code ec;
    const std::filesystem::path full(path);
    // The path arrives with base_dir already joined on, so the base is taken off again to get the
    // part that Resolve judges. With base "models", "models/tex/a.png" gives "tex/a.png".
    const auto relative = full.lexically_relative(f->base);
    const auto resolved = f->Resolve(relative.string());
    if (relative.empty() || !resolved) {
        if (err) *err += "\"" + path + "\" is outside the model's folder";
        return false;
    }
    if (!std::filesystem::is_regular_file(*resolved, ec)) {
        if (err) *err += "\"" + relative.string() + "\" is not a file";
        return false;
    }
    // Asked before any byte is read, so an oversized file costs no memory. A failed size query is
    // refused in the same way.
    const auto size = std::filesystem::file_size(*resolved, ec);
    if (ec || size > kMaxFileBytes) {
        if (err) *err += "\"" + relative.string() + "\" is too large";
        return false;
    }
    std::ifstream in(*resolved, std::ios::binary);
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (out->size() > kMaxFileBytes) return false;  // grew while read
    return true;
}

// Fills the write slot in tinygltf's set of file callbacks; loading has no use for writing, so a
// call is an error.
bool RefuseWrite(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
    if (err) *err += "models are never written";
    return false;
}

// The JSON part of a .gltf or .glb, for the nesting check; empty when it cannot be found.
std::string_view JsonPart(const std::vector<std::uint8_t>& bytes, bool binary) {
    const auto* text = reinterpret_cast<const char*>(bytes.data());
    if (!binary) return {text, bytes.size()};
    // A .glb has a 12-byte header, then the first chunk's 4-byte length and 4-byte type, so its
    // JSON starts at byte 20. The stated length is clamped to what is there: 500 in a 120-byte
    // file yields 100 characters.
    if (bytes.size() < 20) return {};
    std::uint32_t length = 0;
    std::memcpy(&length, bytes.data() + 12, 4);
    return {text + 20, std::min<size_t>(length, bytes.size() - 20)};
}

// Converts one parsed tinygltf model. It keeps a reference to that model, which must outlive it,
// and calls Read once, since the Read steps append to model_.
class Reader {
  public:
    Reader(const tinygltf::Model& g, std::string name) : g_(g), name_(std::move(name)) {}

    ModelPtr Read();

  private:
    const tinygltf::Model& g_;
    std::string name_;
    std::shared_ptr<Model> model_ = std::make_shared<Model>();
    // Keyed by texture index, so materials that name the same texture share one object. Null
    // results are stored too, which keeps an unusable picture from being decoded and logged again.
    std::map<int, std::shared_ptr<Texture>> textures_;
    std::map<int, std::shared_ptr<Material>> materials_;
    // Made on first use, then shared by the primitives that have no valid material.
    std::shared_ptr<Material> defaultMaterial_;

    [[noreturn]] void Fail(const std::string& what) const { throw ImportError{what}; }

    // Reads an accessor as floats, `width` components each (normalised integers -> 0..1).
    std::vector<float> Floats(int index, int width);
    // For indices and joint numbers: the values are not converted, and signed or float components
    // are refused.
    std::vector<std::uint32_t> Uints(int index, int width);
    // Checks the accessor against its view and buffer and counts it against the budget;
    // returns the start of its first element (null for an accessor without a view).
    const unsigned char* Check(int index, size_t width, size_t componentSize);
    const unsigned char* Element(const tinygltf::Accessor& a, const unsigned char* first, size_t i,
                                 size_t elementSize) const;
    void Spend(size_t components);
    // Stays at or below kMaxComponents, which the subtraction in Spend depends on.
    size_t spent_ = 0;

    std::shared_ptr<Texture> TextureAt(int index);
    std::shared_ptr<Material> MaterialAt(int index);
    void ReadNodes();
    void ReadMeshes();
    void ReadSkins();
    void ReadAnimations();
};

// 0 marks a type this reader does not know; Floats turns it into an error.
size_t ComponentSize(int type) {
    switch (type) {
        case TINYGLTF_COMPONENT_TYPE_BYTE:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return 1;
        case TINYGLTF_COMPONENT_TYPE_SHORT:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            return 2;
        case TINYGLTF_COMPONENT_TYPE_INT:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
        case TINYGLTF_COMPONENT_TYPE_FLOAT:
            return 4;
        default:
            return 0;
    }
}

// Types not listed, such as 2x2 and 3x3 matrices, give 0, which equals none of the widths the
// callers ask for, so they are refused there.
int Width(int type) {
    switch (type) {
        case TINYGLTF_TYPE_SCALAR:
            return 1;
        case TINYGLTF_TYPE_VEC2:
            return 2;
        case TINYGLTF_TYPE_VEC3:
            return 3;
        case TINYGLTF_TYPE_VEC4:
            return 4;
        case TINYGLTF_TYPE_MAT4:
            return 16;
        default:
            return 0;
    }
}

void Reader::Spend(size_t components) {
    // Compared with what is left, so a huge request cannot wrap the sum. With 4194300 spent, 4
    // more pass and 5 fail.
    if (components > kMaxComponents - spent_)
        Fail("more data than a model may hold (" + std::to_string(kMaxComponents) + " numbers)");
    spent_ += components;
}

// The caller must have checked index and must pass a width and component size above zero, as
// Floats and Uints do.
const unsigned char* Reader::Check(int index, size_t width, size_t cs) {
    const auto& a = g_.accessors[size_t(index)];
    const std::string which = "accessor " + std::to_string(index);
    // Bounding the count first keeps count * width in the next step from overflowing.
    if (a.count > kMaxComponents) Fail(which + " has too many elements");
    // Charged before the view is looked at, because an accessor without one still makes the caller
    // allocate count * width zeros.
    Spend(a.count * width);
    if (a.bufferView < 0) return nullptr;
    if (size_t(a.bufferView) >= g_.bufferViews.size()) Fail(which + " has a bad buffer view");
    const auto& view = g_.bufferViews[size_t(a.bufferView)];
    if (view.buffer < 0 || size_t(view.buffer) >= g_.buffers.size())
        Fail(which + " has a bad buffer");
    const auto& buffer = g_.buffers[size_t(view.buffer)].data;
    if (!FitsWithin(view.byteOffset, view.byteLength, buffer.size()))
        Fail(which + ": its buffer view runs past its buffer");
    // A case for the tests below: in a 100-byte view with offset 4, 12-byte elements and stride
    // 12, eight elements need 7 * 12 + 12 = 96 bytes and just fit, and a ninth fails. The count is
    // compared by division first so that (count - 1) * stride cannot wrap.
    const size_t elementSize = cs * width;
    const size_t stride = view.byteStride ? view.byteStride : elementSize;
    // The lower bound keeps elements from overlapping and also rules out a division by zero below.
    // 252 is the largest stride glTF allows.
    if (stride < elementSize || stride > 252) Fail(which + " has a bad byte stride");
    // The last element ends inside the view: (count - 1) * stride + elementSize.
    if (a.byteOffset > view.byteLength ||
        (a.count > 0 &&
         (a.count - 1 > (view.byteLength - a.byteOffset) / stride ||
          !FitsWithin((a.count - 1) * stride, elementSize, view.byteLength - a.byteOffset))))
        Fail(which + " reads past its buffer view");
    // For an accessor with no elements this may point just past the data; the callers' loops then
    // do not read it.
    return buffer.data() + view.byteOffset + a.byteOffset;
}

// Follows the same stride rule as Check, whose tests cover each i below the count. The accessor
// must have a buffer view, so callers first deal with the null that Check returns without one.
const unsigned char* Reader::Element(const tinygltf::Accessor& a, const unsigned char* first,
                                     size_t i, size_t elementSize) const {
    const auto& view = g_.bufferViews[size_t(a.bufferView)];
    return first + i * (view.byteStride ? view.byteStride : elementSize);
}

std::vector<float> Reader::Floats(int index, int width) {
    if (index < 0 || size_t(index) >= g_.accessors.size()) Fail("missing accessor");
    const auto& a = g_.accessors[size_t(index)];
    if (Width(a.type) != width) Fail("accessor " + std::to_string(index) + " has the wrong type");
    if (a.sparse.isSparse) Fail("sparse accessors are not supported");
    size_t cs = ComponentSize(a.componentType);
    if (!cs) Fail("accessor " + std::to_string(index) + " has an unknown component type");
    const unsigned char* first = Check(index, size_t(width), cs);
    // Allocated after Check, so its size has already passed the budget.
    std::vector<float> out(a.count * size_t(width), 0.f);
    if (!first) return out;  // all zeros, as glTF says
    for (size_t i = 0; i < a.count; ++i) {
        const unsigned char* p = Element(a, first, i, cs * size_t(width));
        // Components lie side by side inside an element, so p moves by cs here; gaps between
        // elements are covered by Element's stride.
        for (int c = 0; c < width; ++c, p += cs) {
            float v = 0.f;
            switch (a.componentType) {
                case TINYGLTF_COMPONENT_TYPE_FLOAT:
                    // Copied bytewise because p need not be aligned for a float.
                    std::memcpy(&v, p, 4);
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                    v = a.normalized ? float(*p) / 255.f : float(*p);
                    break;
                case TINYGLTF_COMPONENT_TYPE_BYTE: {
                    auto s = static_cast<int8_t>(*p);
                    // Signed bytes reach one step further below zero than above it: -128 / 127 is
                    // about -1.008, so the result is clamped to -1. The 16-bit case below does the
                    // same.
                    v = a.normalized ? std::max(float(s) / 127.f, -1.f) : float(s);
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    std::uint16_t s;
                    std::memcpy(&s, p, 2);
                    v = a.normalized ? float(s) / 65535.f : float(s);
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_SHORT: {
                    std::int16_t s;
                    std::memcpy(&s, p, 2);
                    v = a.normalized ? std::max(float(s) / 32767.f, -1.f) : float(s);
                    break;
                }
                default: {
                    std::uint32_t s;
                    std::memcpy(&s, p, 4);
                    v = float(s);
                }
            }
            out[i * size_t(width) + size_t(c)] = v;
        }
    }
    return out;
}

std::vector<std::uint32_t> Reader::Uints(int index, int width) {
    if (index < 0 || size_t(index) >= g_.accessors.size()) Fail("missing accessor");
    const auto& a = g_.accessors[size_t(index)];
    if (Width(a.type) != width) Fail("accessor " + std::to_string(index) + " has the wrong type");
    if (a.sparse.isSparse) Fail("sparse accessors are not supported");
    size_t cs = ComponentSize(a.componentType);
    if (a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
        a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
        a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
        Fail("accessor " + std::to_string(index) + " is not unsigned integers");
    const unsigned char* first = Check(index, size_t(width), cs);
    std::vector<std::uint32_t> out(a.count * size_t(width), 0);
    if (!first) return out;
    for (size_t i = 0; i < a.count; ++i) {
        const unsigned char* p = Element(a, first, i, cs * size_t(width));
        for (int c = 0; c < width; ++c, p += cs) {
            // Must start at zero, since the copy fills just the low cs bytes: a one-byte 7 leaves
            // the upper three bytes 0. This relies on a little-endian machine.
            std::uint32_t v = 0;
            std::memcpy(&v, p, cs);  // little-endian, as glTF stores it
            out[i * size_t(width) + size_t(c)] = v;
        }
    }
    return out;
}

// Null means no texture, either because none is named or because its picture cannot be used. A
// picture that does not decode costs the model that texture and a warning, while a bad buffer view
// fails the whole import.
std::shared_ptr<Texture> Reader::TextureAt(int index) {
    if (index < 0 || size_t(index) >= g_.textures.size()) return nullptr;
    if (auto it = textures_.find(index); it != textures_.end()) return it->second;
    const auto& t = g_.textures[size_t(index)];
    std::shared_ptr<Texture> tex;
    if (t.source >= 0 && size_t(t.source) < g_.images.size()) {
        const auto& img = g_.images[size_t(t.source)];
        std::vector<unsigned char> bytes = img.image;
        if (img.width < 0 || bytes.empty()) {
            // The bytes are taken from the buffer view when the image itself holds none.
            if (bytes.empty() && img.bufferView >= 0) {
                if (size_t(img.bufferView) >= g_.bufferViews.size()) Fail("picture has a bad view");
                const auto& view = g_.bufferViews[size_t(img.bufferView)];
                if (view.buffer < 0 || size_t(view.buffer) >= g_.buffers.size())
                    Fail("picture has a bad buffer");
                const auto& buf = g_.buffers[size_t(view.buffer)].data;
                if (!FitsWithin(view.byteOffset, view.byteLength, buf.size()))
                    Fail("picture past its buffer");
                bytes.assign(buf.begin() + long(view.byteOffset),
                             buf.begin() + long(view.byteOffset + view.byteLength));
            }
            Image image;
            std::string why;
            if (DecodePicture(bytes.data(), bytes.size(), kMaxPictureSide, image, why))
                tex = Texture::FromImage(std::move(image), img.name.empty() ? img.uri : img.name);
            else
                LogWarning("{}: picture '{}' not used: {}", name_, img.name, why);
        }
    }
    // Of the sampler, just clamping along S and nearest magnification are carried over. Other
    // settings leave the texture as FromImage made it.
    if (tex && t.sampler >= 0 && size_t(t.sampler) < g_.samplers.size()) {
        const auto& s = g_.samplers[size_t(t.sampler)];
        if (s.wrapS == TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE) tex->wrap = TextureWrap::Clamp;
        if (s.magFilter == TINYGLTF_TEXTURE_FILTER_NEAREST) tex->filter = TextureFilter::Nearest;
    }
    textures_[index] = tex;
    return tex;
}

// A primitive without a material has index -1 and gets the default, as does an index out of range,
// so the result is not null.
std::shared_ptr<Material> Reader::MaterialAt(int index) {
    if (index < 0 || size_t(index) >= g_.materials.size()) {
        if (!defaultMaterial_) {
            defaultMaterial_ = std::make_shared<Material>(ShaderKind::Lit);
            defaultMaterial_->name = "Default";
        }
        return defaultMaterial_;
    }
    if (auto it = materials_.find(index); it != materials_.end()) return it->second;
    const auto& m = g_.materials[size_t(index)];
    auto mat = std::make_shared<Material>(ShaderKind::Lit);
    mat->name = m.name;
    const auto& f = m.pbrMetallicRoughness.baseColorFactor;
    if (f.size() == 4) mat->color = glm::vec4(float(f[0]), float(f[1]), float(f[2]), float(f[3]));
    mat->mainTexture = TextureAt(m.pbrMetallicRoughness.baseColorTexture.index);
    mat->doubleSided = m.doubleSided;
    // The cutoff is set for MASK alone, BLEND changes the shader, and other modes stay with the
    // Lit shader chosen above.
    if (m.alphaMode == "MASK") mat->SetFloat("_Cutoff", float(m.alphaCutoff));
    if (m.alphaMode == "BLEND") mat->shader = ShaderKind::Transparent;
    // An emissive factor of all zeros, the glTF default, leaves the material's own emission colour
    // untouched.
    if (m.emissiveFactor.size() == 3 &&
        (m.emissiveFactor[0] > 0 || m.emissiveFactor[1] > 0 || m.emissiveFactor[2] > 0))
        mat->emissionColor = glm::vec4(float(m.emissiveFactor[0]), float(m.emissiveFactor[1]),
                                       float(m.emissiveFactor[2]), 1.f);
    materials_[index] = mat;
    return mat;
}

// Nodes keep their glTF index, so the node numbers in children, skins and animation channels can
// be used unchanged.
void Reader::ReadNodes() {
    auto& nodes = model_->nodes;
    nodes.resize(g_.nodes.size());
    for (size_t i = 0; i < g_.nodes.size(); ++i) {
        const auto& gn = g_.nodes[i];
        ModelNode& n = nodes[i];
        // Paths and Build both identify nodes by name, so a nameless one gets its index: the
        // fourth node becomes "Node 3".
        n.name = gn.name.empty() ? "Node " + std::to_string(i) : gn.name;
        n.mesh = gn.mesh;
        n.skin = gn.skin;
        if (gn.matrix.size() == 16) {
            glm::mat4 m;
            // Both glTF and glm store matrices by columns: element 12 goes to m[3][0], the x of
            // the translation.
            for (int k = 0; k < 16; ++k) m[k / 4][k % 4] = float(gn.matrix[size_t(k)]);
            m = MirrorX(m);
            n.position = glm::vec3(m[3]);
            // The length of each column is the scale along that axis, and dividing it out leaves
            // the rotation: a column (0, 2, 0) gives scale 2 and direction (0, 1, 0).
            glm::vec3 sx(m[0]), sy(m[1]), sz(m[2]);
            n.scale = {glm::length(sx), glm::length(sy), glm::length(sz)};
            glm::mat3 r(sx / n.scale.x, sy / n.scale.y, sz / n.scale.z);
            // A negative determinant means a reflection, which a quaternion cannot express. It
            // moves into the scale instead, so (2, 2, 2) becomes (-2, 2, 2) and r turns into a
            // pure rotation.
            if (glm::determinant(r) < 0) {
                n.scale.x = -n.scale.x;
                r[0] = -r[0];
            }
            n.rotation = glm::normalize(glm::quat_cast(r));
        } else {
            if (gn.translation.size() == 3)
                n.position = MirrorX(Vector3(float(gn.translation[0]), float(gn.translation[1]),
                                             float(gn.translation[2])));
            // glTF stores x, y, z, w, but this constructor takes w first.
            if (gn.rotation.size() == 4)
                n.rotation = glm::normalize(
                    MirrorX(Quaternion(float(gn.rotation[3]), float(gn.rotation[0]),
                                       float(gn.rotation[1]), float(gn.rotation[2]))));
            // Sizes along the axes do not change under the mirror, so the scale is copied as it
            // is.
            if (gn.scale.size() == 3)
                n.scale = {float(gn.scale[0]), float(gn.scale[1]), float(gn.scale[2])};
        }
        for (int c : gn.children) {
            // A child's parent is set as soon as it is claimed, so a node listed by two parents,
            // or twice by one, is refused. The walks over children here and in Build rely on
            // having a single way to each node.
            if (c < 0 || size_t(c) >= g_.nodes.size() || nodes[size_t(c)].parent >= 0 ||
                size_t(c) == i)
                Fail("node " + std::to_string(i) + " has a bad child");
            nodes[size_t(c)].parent = int(i);
            n.children.push_back(c);
        }
    }
    // Roots: the default scene's nodes, else every node without a parent.
    int scene = g_.defaultScene >= 0 ? g_.defaultScene : 0;
    if (size_t(scene) < g_.scenes.size()) {
        // A scene may list a node that is also somebody's child; taking it as a root would visit
        // it twice.
        for (int r : g_.scenes[size_t(scene)].nodes)
            if (r >= 0 && size_t(r) < nodes.size() && nodes[size_t(r)].parent < 0)
                model_->roots.push_back(r);
    } else {
        for (size_t i = 0; i < nodes.size(); ++i)
            if (nodes[i].parent < 0) model_->roots.push_back(int(i));
    }
    // Paths, parents first (a cycle would never reach a root: such nodes keep an empty path).
    std::vector<int> stack(model_->roots.rbegin(), model_->roots.rend());
    // Roots start with their bare name and each child appends its own to its parent's path: "Hips"
    // with child "Spine" gives "Hips/Spine".
    for (int r : model_->roots) nodes[size_t(r)].path = nodes[size_t(r)].name;
    std::vector<size_t> depth(nodes.size(), 0);
    while (!stack.empty()) {
        int i = stack.back();
        stack.pop_back();
        for (int c : nodes[size_t(i)].children) {
            // Each path repeats its parent's: a deep chain would grow with its square.
            if ((depth[size_t(c)] = depth[size_t(i)] + 1) > kMaxNodeDepth)
                Fail("nodes nested deeper than " + std::to_string(kMaxNodeDepth) + " levels");
            nodes[size_t(c)].path = nodes[size_t(i)].path + "/" + nodes[size_t(c)].name;
            stack.push_back(c);
        }
    }
}

// Merges the triangle primitives of a glTF mesh into one Mesh with a submesh for each. Vertex
// arrays in use must stay as long as the positions, so whatever a primitive lacks is padded with a
// neutral value.
void Reader::ReadMeshes() {
    for (const auto& gm : g_.meshes) {
        auto mesh = std::make_shared<Mesh>();
        mesh->name = gm.name;
        ModelMesh out;
        bool allNormals = true;
        for (const auto& prim : gm.primitives) {
            // A mode of -1 means that none was set, which counts as triangles.
            if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) {
                LogWarning("{}: mesh '{}' has a primitive that is not triangles; skipped", name_,
                           gm.name);
                continue;
            }
            auto attr = [&](const char* n) {
                auto it = prim.attributes.find(n);
                return it == prim.attributes.end() ? -1 : it->second;
            };
            int pos = attr("POSITION");
            if (pos < 0) Fail("mesh '" + gm.name + "' has a primitive without positions");
            const auto p = Floats(pos, 3);
            // Read before this primitive's vertices are added: base is where they start in the
            // merged arrays, and the indices are shifted by it.
            const size_t base = mesh->positions.size(), count = p.size() / 3;
            for (size_t i = 0; i < count; ++i)
                mesh->positions.push_back(MirrorX(Vector3(p[i * 3], p[i * 3 + 1], p[i * 3 + 2])));
            if (int n = attr("NORMAL"); n >= 0) {
                const auto v = Floats(n, 3);
                if (v.size() != p.size()) Fail("mesh '" + gm.name + "': normals do not match");
                for (size_t i = 0; i < count; ++i)
                    mesh->normals.push_back(MirrorX(Vector3(v[i * 3], v[i * 3 + 1], v[i * 3 + 2])));
            } else {
                // One primitive without normals is enough to have them recalculated for the whole
                // mesh at the end. The upward vectors merely keep the array in step until then.
                allNormals = false;
                mesh->normals.resize(mesh->positions.size(), Vector3(0, 1, 0));
            }
            if (int t = attr("TEXCOORD_0"); t >= 0) {
                const auto v = Floats(t, 2);
                if (v.size() / 2 != count) Fail("mesh '" + gm.name + "': uvs do not match");
                // A v of 0.25, measured down from the top, is stored as 0.75, measured up from the
                // bottom.
                for (size_t i = 0; i < count; ++i)
                    mesh->uvs.emplace_back(v[i * 2], 1.f - v[i * 2 + 1]);
            } else {
                mesh->uvs.resize(mesh->positions.size(), glm::vec2(0.f));
            }
            if (int c = attr("COLOR_0"); c >= 0) {
                // Colours may have three or four components, so the accessor's type is read here
                // to pick the width. That happens before Floats would check the index, so the
                // index is tested first.
                if (size_t(c) >= g_.accessors.size()) Fail("mesh '" + gm.name + "': bad colours");
                int width = Width(g_.accessors[size_t(c)].type);
                if (width != 3 && width != 4) Fail("mesh '" + gm.name + "': bad colours");
                const auto v = Floats(c, width);
                // Fills in white for earlier primitives without colours. If the first had 10 plain
                // vertices and this one has 5 coloured ones, the array holds ten whites and then
                // the five.
                mesh->colors.resize(base, glm::vec4(1.f));
                for (size_t i = 0; i < count; ++i)
                    mesh->colors.emplace_back(v[i * size_t(width)], v[i * size_t(width) + 1],
                                              v[i * size_t(width) + 2],
                                              width == 4 ? v[i * 4 + 3] : 1.f);
            } else if (!mesh->colors.empty()) {
                // Padding is needed once an earlier primitive had colours; until then the array
                // stays empty.
                mesh->colors.resize(mesh->positions.size(), glm::vec4(1.f));
            }
            int j = attr("JOINTS_0"), w = attr("WEIGHTS_0");
            if (j >= 0 && w >= 0) {
                const auto jv = Uints(j, 4);
                const auto wv = Floats(w, 4);
                if (jv.size() / 4 != count || wv.size() / 4 != count)
                    Fail("mesh '" + gm.name + "': joints or weights do not match");
                // Vertices of earlier primitives without skinning follow joint 0 with full weight.
                mesh->joints.resize(base, glm::u16vec4(0));
                mesh->weights.resize(base, glm::vec4(1, 0, 0, 0));
                for (size_t i = 0; i < count; ++i) {
                    mesh->joints.emplace_back(jv[i * 4], jv[i * 4 + 1], jv[i * 4 + 2],
                                              jv[i * 4 + 3]);
                    glm::vec4 wt(wv[i * 4], wv[i * 4 + 1], wv[i * 4 + 2], wv[i * 4 + 3]);
                    // Weights are scaled to add up to 1: (2, 1, 1, 0) becomes (0.5, 0.25, 0.25,
                    // 0). A sum of zero cannot be divided by, so such a vertex follows its first
                    // joint alone.
                    float sum = wt.x + wt.y + wt.z + wt.w;
                    mesh->weights.push_back(sum > 0.f ? wt / sum : glm::vec4(1, 0, 0, 0));
                }
            } else if (!mesh->joints.empty()) {
                mesh->joints.resize(mesh->positions.size(), glm::u16vec4(0));
                mesh->weights.resize(mesh->positions.size(), glm::vec4(1, 0, 0, 0));
            }
            SubMesh sub;
            sub.indexStart = std::uint32_t(mesh->indices.size());
            std::vector<std::uint32_t> idx;
            if (prim.indices >= 0) {
                idx = Uints(prim.indices, 1);
            } else {
                // Without an index list the vertices form triangles in the order they are stored.
                idx.resize(count);
                for (size_t i = 0; i < count; ++i) idx[i] = std::uint32_t(i);
            }
            if (idx.size() % 3) Fail("mesh '" + gm.name + "': index count is not a multiple of 3");
            // With base 100, the triangle (4, 5, 6) is stored as 104, 106, 105.
            for (size_t i = 0; i < idx.size(); i += 3) {
                for (size_t k : {size_t(0), size_t(2), size_t(1)}) {  // mirrored: turn around
                    // Tested before the shift and against this primitive's own count, so an index
                    // cannot reach the vertices of another primitive.
                    if (idx[i + k] >= count) Fail("mesh '" + gm.name + "': index out of range");
                    mesh->indices.push_back(std::uint32_t(base + idx[i + k]));
                }
            }
            sub.indexCount = std::uint32_t(mesh->indices.size()) - sub.indexStart;
            mesh->submeshes.push_back(sub);
            // Pushed together with the submesh, so the two lists match by position; a skipped
            // primitive adds to neither.
            out.materials.push_back(MaterialAt(prim.material));
        }
        if (!allNormals) mesh->RecalculateNormals();
        mesh->RecalculateBounds();
        if (std::string why = mesh->Validate(); !why.empty()) Fail(why);
        out.mesh = mesh;
        // Each glTF mesh adds one entry, which keeps the mesh numbers in the nodes valid as
        // indices.
        model_->meshes.push_back(std::move(out));
    }
}

// First reads the skins, then makes a mesh copy for each pair of mesh and skin that a node uses.
// Nodes and meshes must have been read already, as both passes check indices against them.
void Reader::ReadSkins() {
    for (const auto& gs : g_.skins) {
        ModelSkin skin;
        skin.name = gs.name;
        if (gs.skeleton < -1 || (gs.skeleton >= 0 && size_t(gs.skeleton) >= model_->nodes.size()))
            Fail("skin '" + gs.name + "' has a bad skeleton");
        skin.skeleton = gs.skeleton;
        for (int j : gs.joints) {
            if (j < 0 || size_t(j) >= model_->nodes.size())
                Fail("skin '" + gs.name + "' has a bad joint");
            skin.joints.push_back(j);
        }
        if (gs.inverseBindMatrices >= 0) {
            const auto m = Floats(gs.inverseBindMatrices, 16);
            if (m.size() / 16 != skin.joints.size())
                Fail("skin '" + gs.name + "': bind matrices do not match its joints");
            for (size_t i = 0; i < skin.joints.size(); ++i) {
                glm::mat4 b;
                // Source and target both hold 16 floats column by column, so the matrix can be
                // copied whole.
                std::memcpy(&b[0][0], &m[i * 16], sizeof(float) * 16);
                skin.inverseBindMatrices.push_back(MirrorX(b));
            }
        } else {
            // glTF defines missing bind matrices as identities.
            skin.inverseBindMatrices.assign(skin.joints.size(), glm::mat4(1.f));
        }
        model_->skins.push_back(std::move(skin));
    }
    for (size_t i = 0; i < model_->nodes.size(); ++i) {
        const ModelNode& n = model_->nodes[i];
        // ReadNodes stored these numbers before any mesh existed, so they are checked here. Build
        // and SkinnedMesh index with them unchecked afterwards.
        if (n.mesh < 0 || size_t(n.mesh) >= model_->meshes.size()) {
            if (n.mesh >= 0) Fail("node '" + n.name + "' has a bad mesh");
            continue;
        }
        if (n.skin < 0) continue;
        if (size_t(n.skin) >= model_->skins.size()) Fail("node '" + n.name + "' has a bad skin");
        // Nodes that share both mesh and skin share one copy.
        bool have =
            std::any_of(model_->skinnedCopies.begin(), model_->skinnedCopies.end(),
                        [&](const auto& c) { return c.mesh == n.mesh && c.skin == n.skin; });
        if (have) continue;
        const ModelSkin& skin = model_->skins[size_t(n.skin)];
        const Mesh& shared = *model_->meshes[size_t(n.mesh)].mesh;
        // Charged before the copy is made: 1000 vertices with 3000 indices cost 1000 * 16 + 3000 =
        // 19000 numbers.
        Spend(shared.positions.size() * 16 + shared.indices.size());  // a copy per skin
        // Bind poses belong to the skin, while several skins may use the same mesh, so they are
        // set on a copy and the shared mesh stays as it is.
        auto copy = std::make_shared<Mesh>(shared);
        copy->bindPoses = skin.inverseBindMatrices;
        // All four joint slots are tested, even those with weight 0. With 20 joints in the skin,
        // 19 is the highest number that passes.
        for (const auto& j : copy->joints)
            for (int k = 0; k < 4; ++k)
                if (j[k] >= skin.joints.size())
                    Fail("mesh of node '" + n.name + "' uses a joint its skin lacks");
        model_->skinnedCopies.push_back({n.mesh, n.skin, copy});
    }
}

// Makes one clip for each animation. Curves address their target by node path and not by index, so
// ReadNodes must have built the paths before.
void Reader::ReadAnimations() {
    for (size_t a = 0; a < g_.animations.size(); ++a) {
        const auto& ga = g_.animations[a];
        auto clip = std::make_shared<AnimationClip>();
        clip->name = ga.name.empty() ? "Animation " + std::to_string(a) : ga.name;
        // Looping is not part of glTF: our converter notes it in extras; otherwise idle-type
        // names loop, death holds its last pose, the rest play once.
        std::string wrap;
        if (ga.extras.Has("wrapMode") && ga.extras.Get("wrapMode").IsString())
            wrap = ga.extras.Get("wrapMode").Get<std::string>();
        // A wrapMode that is none of these four words falls through to the name rules, as if it
        // were absent. The names must match exactly, so "idle" does not loop by itself.
        if (wrap == "Loop")
            clip->wrapMode = WrapMode::Loop;
        else if (wrap == "PingPong")
            clip->wrapMode = WrapMode::PingPong;
        else if (wrap == "ClampForever")
            clip->wrapMode = WrapMode::ClampForever;
        else if (wrap == "Once")
            clip->wrapMode = WrapMode::Once;
        else if (clip->name == "Idle" || clip->name == "Walk" || clip->name == "Run")
            clip->wrapMode = WrapMode::Loop;
        else if (clip->name == "Death")
            clip->wrapMode = WrapMode::ClampForever;
        for (const auto& ch : ga.channels) {
            // Only nodes in the scene's tree have a path (a curve with "" would move the root).
            if (ch.target_node < 0 || size_t(ch.target_node) >= model_->nodes.size() ||
                model_->nodes[size_t(ch.target_node)].path.empty())
                continue;
            if (ch.sampler < 0 || size_t(ch.sampler) >= ga.samplers.size()) Fail("bad sampler");
            const auto& s = ga.samplers[size_t(ch.sampler)];
            CurveProperty prop;
            int width;
            if (ch.target_path == "translation") {
                prop = CurveProperty::LocalPosition;
                width = 3;
            } else if (ch.target_path == "rotation") {
                prop = CurveProperty::LocalRotation;
                width = 4;
            } else if (ch.target_path == "scale") {
                prop = CurveProperty::LocalScale;
                width = 3;
            } else {
                continue;  // morph weights
            }
            const auto times = Floats(s.input, 1);
            const auto values = Floats(s.output, width);
            const bool cubic = s.interpolation == "CUBICSPLINE";
            const size_t per = cubic ? 3 : 1;  // cubic keys carry in/out tangents around values
            // Ten cubic rotation keys need 10 * 3 * 4 = 120 numbers, ten linear ones 40.
            if (values.size() / size_t(width) != times.size() * per)
                Fail("animation '" + clip->name + "': keys and values do not match");
            // Cubic curves are stored as linear ones through their key values; the tangents are
            // dropped.
            auto& curve = clip->AddCurve(
                model_->nodes[size_t(ch.target_node)].path, prop,
                s.interpolation == "STEP" ? Interpolation::Step : Interpolation::Linear);
            for (size_t k = 0; k < times.size(); ++k) {
                // Points at the value of key k. For a translation and k = 2, that is number 2 * 3
                // = 6 in a linear track and (2 * 3 + 1) * 3 = 21 in a cubic one, where the in
                // tangent comes first.
                const float* v = &values[(k * per + (cubic ? 1 : 0)) * size_t(width)];
                // Keys go through the same conversion as the node poses they replace: rotations
                // and positions are mirrored, scales are not.
                if (prop == CurveProperty::LocalRotation)
                    curve.AddKey(times[k],
                                 glm::normalize(MirrorX(Quaternion(v[3], v[0], v[1], v[2]))));
                else if (prop == CurveProperty::LocalPosition)
                    curve.AddKey(times[k], MirrorX(Vector3(v[0], v[1], v[2])));
                else
                    curve.AddKey(times[k], Vector3(v[0], v[1], v[2]));
            }
        }
        clip->FitLengthToKeys();
        // The noted length can extend a clip but not cut it: with a fitted length of 1.2, a note
        // of 1.5 gives 1.5 and a note of 1.0 leaves 1.2.
        if (ga.extras.Has("length") && ga.extras.Get("length").IsNumber())
            clip->length =
                std::max(clip->length, float(ga.extras.Get("length").GetNumberAsDouble()));
        model_->clips.push_back(std::move(clip));
    }
}

ModelPtr Reader::Read() {
    model_->name = name_;
    ReadNodes();
    ReadMeshes();
    ReadSkins();
    ReadAnimations();
    return model_;
}

// The mutex guards the map. Entries own their models, so a model stays in memory until ClearCache
// even when nothing else uses it.
struct Cache {
    std::mutex mutex;
    std::map<std::string, ModelPtr> models;
};
// Built on first use, so it is ready even when a model is loaded during static initialisation.
Cache& TheCache() {
    static Cache c;
    return c;
}

// Normalising lets "a/../b.glb" and "b.glb" share one cache entry. An absolute reference ignores
// root.
std::filesystem::path FullPath(const std::string& reference, const std::filesystem::path& root) {
    std::filesystem::path p(reference);
    return (p.is_absolute() ? p : root / p).lexically_normal();
}

// Connects the importer to two lookups: a mesh named by a model file, and a clip named as a file
// and clip joined by "#".
void Register() {
    auto meshLoader = [](const std::filesystem::path& file, std::string* error) {
        std::string why;
        ModelPtr m = ModelImporter::Load(file.string(), {}, &why);
        if (!m) {
            if (error) *error = why;
            return std::shared_ptr<Mesh>();
        }
        // Prefers the mesh of the first node that shows one, since the first mesh in the list may
        // not be used by any node. The list is the fallback.
        for (size_t i = 0; i < m->nodes.size(); ++i)
            if (m->nodes[i].mesh >= 0) return m->meshes[size_t(m->nodes[i].mesh)].mesh;
        if (!m->meshes.empty()) return m->meshes[0].mesh;
        if (error) *error = file.string() + " has no mesh";
        return std::shared_ptr<Mesh>();
    };
    RenderAssets::RegisterMeshLoader(".glb", meshLoader);
    RenderAssets::RegisterMeshLoader(".gltf", meshLoader);
    AnimationClipLibrary::Shared().AddResolver(
        [](const std::string& ref, const std::filesystem::path& root, std::string* error) {
            // "models/deer.glb#Run" splits into "models/deer.glb" and "Run". Searching from the
            // end allows a "#" in the file's own name.
            size_t hash = ref.rfind('#');
            // References without "#" or with another extension return null and leave the error
            // untouched, unlike a model or clip that could not be found.
            if (hash == std::string::npos) return AnimationClipPtr();
            std::string file = ref.substr(0, hash), clipName = ref.substr(hash + 1);
            const std::string ext = AsciiLower(std::filesystem::path(file).extension().string());
            if (ext != ".glb" && ext != ".gltf") return AnimationClipPtr();
            std::string why;
            ModelPtr m = ModelImporter::Load(file, root, &why);
            if (!m) {
                *error = why;
                return AnimationClipPtr();
            }
            if (auto c = m->FindClip(clipName)) return c;
            *error = file + " has no clip \"" + clipName + "\"";
            return AnimationClipPtr();
        });
}

// Shared by the initialiser below and InstallModel, so whichever runs first registers and the
// other does nothing.
std::once_flag registered;
// Loaded with the library, so content can name models without any set-up call.
[[maybe_unused]] const bool registeredAtLoad = [] {
    std::call_once(registered, Register);
    return true;
}();

}  // namespace

void InstallModel(Engine&) {
    std::call_once(registered, Register);
}

// Failures come back as null with the model's name and the reason in error, which may itself be
// null. Files that a .gltf names are looked for in baseDir, or in the current directory when it is
// empty.
ModelPtr ModelImporter::Parse(const std::vector<std::uint8_t>& bytes, const std::string& name,
                              const std::filesystem::path& baseDir, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = name + ": " + why;
        return nullptr;
    };
    if (bytes.size() > kMaxFileBytes) return fail("larger than 64 MB");
    // The kind is told by the first four bytes and not by a file extension.
    const bool binary = bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
    // Done before tinygltf sees the bytes, so its JSON parser is not given deeper nesting.
    if (JsonNestsDeeperThan(JsonPart(bytes, binary)))
        return fail("nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");

    // The callbacks set below hold the addresses of folder and g, so both must live until loading
    // is over.
    ModelFolder folder{baseDir.empty() ? std::filesystem::path(".") : baseDir};
    tinygltf::TinyGLTF loader;
    tinygltf::Model g;
    loader.SetImageLoader(&KeepImageBytes, &g);
    loader.SetFsCallbacks(
        {&ModelFileExists, &ModelFilePath, &ReadModelFile, &RefuseWrite, &folder});
    std::string err, warn;
    try {
        // The size limit above makes the casts to unsigned lossless.
        const bool ok =
            binary ? loader.LoadBinaryFromMemory(&g, &err, &warn, bytes.data(),
                                                 unsigned(bytes.size()), folder.base.string())
                   : loader.LoadASCIIFromString(&g, &err, &warn,
                                                reinterpret_cast<const char*>(bytes.data()),
                                                unsigned(bytes.size()), folder.base.string());
        if (!ok) {
            // tinygltf ends its messages with a newline; the game's errors are one line.
            std::replace(err.begin(), err.end(), '\n', ' ');
            while (!err.empty() && err.back() == ' ') err.pop_back();
            return fail(err.empty() ? "not a glTF model" : err.substr(0, 300));
        }
        return Reader(g, name).Read();
    } catch (const ImportError& e) {
        return fail(e.what);
    } catch (const std::exception& e) {
        // Whatever the checks missed (a length_error, bad_alloc) is still one line.
        return fail(std::string("cannot be read (") + e.what() + ")");
    }
}

// A path loaded before returns the same model without touching the disk, so a changed file is
// noticed only after ClearCache. Failures are not cached, and the next call tries again.
ModelPtr ModelImporter::Load(const std::string& reference, const std::filesystem::path& root,
                             std::string* error) {
    const std::filesystem::path full = FullPath(reference, root);
    Cache& cache = TheCache();
    {
        // Held just for the lookup, so other threads can use the cache while this one reads and
        // parses. Two threads may therefore parse the same file at once, which the last step
        // settles.
        std::lock_guard lock(cache.mutex);
        if (auto it = cache.models.find(full.string()); it != cache.models.end()) return it->second;
    }
    std::ifstream in(full, std::ios::binary);
    std::error_code ec;
    // On some platforms a directory can be opened as a stream, so the file type is tested too.
    if (!in || !std::filesystem::is_regular_file(full, ec)) {
        if (error) *error = reference + ": no such model file";
        return nullptr;
    }
    // Checked before the contents are read into memory; Parse tests the size of the bytes again.
    if (std::filesystem::file_size(full, ec) > kMaxFileBytes) {
        if (error) *error = reference + ": larger than 64 MB";
        return nullptr;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    ModelPtr m = Parse(bytes, reference, full.parent_path(), error);
    if (!m) return nullptr;
    std::lock_guard lock(cache.mutex);
    // emplace does not replace an entry, so a thread that comes second drops its own model and
    // returns the stored one.
    return cache.models.emplace(full.string(), m).first->second;  // first loader wins a race
}

// Models still held elsewhere live on, but a later Load of the same path gives a new object beside
// them.
void ModelImporter::ClearCache() {
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    cache.models.clear();
}

// The result is indexed like model.nodes and holds null for nodes outside the scene's tree.
// Calling it again on the same root reuses the objects it finds by name and sets their local poses
// back to the model's.
std::vector<GameObject*> ModelImporter::Build(const Model& model, GameObject& root) {
    Engine& engine = Engine::Get();
    std::vector<GameObject*> objects(model.nodes.size(), nullptr);
    // Reuses a child of that name made earlier (by content or a previous Build), but never
    // one this Build already gave to another node: sibling nodes may share a name.
    std::set<GameObject*> claimed;
    // Looks at direct children only. Of two sibling nodes named "Eye", the first claims the first
    // such object, and the second takes another one or has it created.
    auto childNamed = [&claimed](Transform& parent, const std::string& n) -> GameObject* {
        for (Transform* c : parent.children())
            if (c->gameObject().name == n && !claimed.count(&c->gameObject()))
                return &c->gameObject();
        return nullptr;
    };
    // Parents before children.
    std::vector<std::pair<int, Transform*>> stack;
    // Pushed in reverse so that nodes are popped in the model's order, which decides which of
    // several equally named objects a node gets.
    for (auto it = model.roots.rbegin(); it != model.roots.rend(); ++it)
        stack.emplace_back(*it, &root.transform());
    while (!stack.empty()) {
        auto [i, parent] = stack.back();
        stack.pop_back();
        const ModelNode& n = model.nodes[size_t(i)];
        GameObject* go = childNamed(*parent, n.name);
        if (!go) {
            go = engine.CreateGameObject(n.name, parent);
            // A model drawn by a camera of its own layer (a first-person rifle) keeps to it.
            go->layer = root.layer;
        }
        claimed.insert(go);
        // Set on reused objects as well, while their layer and other components stay as they were.
        go->transform().SetLocalPosition(n.position);
        go->transform().SetLocalRotation(n.rotation);
        go->transform().SetLocalScale(n.scale);
        objects[size_t(i)] = go;
        for (auto c = n.children.rbegin(); c != n.children.rend(); ++c)
            stack.emplace_back(*c, &go->transform());
    }
    // Renderers once every joint exists.
    for (size_t i = 0; i < model.nodes.size(); ++i) {
        const ModelNode& n = model.nodes[i];
        if (n.mesh < 0 || !objects[i]) continue;
        const ModelMesh& mm = model.meshes[size_t(n.mesh)];
        if (n.skin >= 0) {
            auto* r = objects[i]->GetComponent<SkinnedMeshRenderer>();
            if (!r) r = objects[i]->AddComponent<SkinnedMeshRenderer>();
            r->sharedMesh = model.SkinnedMesh(int(i));
            const ModelSkin& skin = model.skins[size_t(n.skin)];
            // Vertex joint numbers index this list, so it must run parallel to skin.joints. A
            // missing joint therefore leaves a null entry, since skipping it would shift all later
            // bones.
            r->bones.clear();
            for (int j : skin.joints)  // a joint outside the scene's tree stays unbound
                r->bones.emplace_back(objects[size_t(j)] ? &objects[size_t(j)]->transform()
                                                         : nullptr);
            // The skin's named skeleton comes first, then its first joint; with neither, the
            // renderer gets no root bone.
            int top = skin.skeleton >= 0 ? skin.skeleton
                                         : (skin.joints.empty() ? -1 : skin.joints.front());
            r->rootBone =
                top >= 0 && objects[size_t(top)] ? &objects[size_t(top)]->transform() : nullptr;
            // Filled only when empty, so materials that content gave an existing renderer are
            // kept, while its mesh and bones are replaced.
            if (r->materials.empty()) r->SetMaterials(mm.materials);
        } else {
            auto* r = objects[i]->GetComponent<MeshRenderer>();
            if (!r) r = objects[i]->AddComponent<MeshRenderer>();
            r->mesh = mm.mesh;
            if (r->materials.empty()) r->SetMaterials(mm.materials);
        }
    }
    return objects;
}

}  // namespace engine
