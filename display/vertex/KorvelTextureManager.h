#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

// The texture registry of a view: one handle per image name (names compare exactly), numbered from 1
// in the order the names are first asked for and back to 1 after 0xfffffe, so a handle fits the 24
// colour bits of an image object's colour key; and the texture id registered for a handle (0 until
// one is). There is no graphics card: textures are never created or bound.
class KorvelTextureManager {
public:
    struct stuTexture {
        std::string name;
        uint32_t handle = 0;
        uint32_t textureId = 0; // 0 until a texture is registered
    };

    static constexpr uint32_t c_uiMaxHandle = 0xfffffe;

    KorvelTextureManager();
    virtual ~KorvelTextureManager();
    KorvelTextureManager(const KorvelTextureManager&) = delete;
    KorvelTextureManager& operator=(const KorvelTextureManager&) = delete;

    // The handle of the name; without one a new handle when create is set, else 0. A null name is
    // taken as the empty name.
    uint32_t getTextureHandle(const char* name, bool create);
    // The handle of the name, made when the name has none.
    uint32_t allocTextureHandle(const char* name);
    // Sets the texture id of the handle's record; an unknown handle is ignored.
    void registTexture(unsigned int handle, unsigned int textureId);
    // The texture id of the handle, 0 for an unknown one.
    unsigned int getTextureId(unsigned int handle) const;
    unsigned int createTexture() { return 0; }
    void deleteTexture(unsigned int) {}
    void bindTexture(unsigned int, unsigned int) {}
    // Forgets every name and handle; numbering starts again at 1.
    void clear();

    uint32_t m_lastHandle = 0;

private:
    std::map<std::string, std::unique_ptr<stuTexture>> m_byName;
    std::map<uint32_t, stuTexture*> m_byHandle;
};
