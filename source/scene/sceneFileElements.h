// Element and attribute names of the scene file, shared by its writer and its reader.
#ifndef QEL_SCENE_FILE_ELEMENTS_H_INCLUDED
#define QEL_SCENE_FILE_ELEMENTS_H_INCLUDED

namespace qel
{
namespace scene
{

inline constexpr const wchar_t* SceneElementScene = L"qel_scene";
inline constexpr const wchar_t* SceneElementNode = L"node";
inline constexpr const wchar_t* SceneAttributeType = L"type";
inline constexpr const wchar_t* SceneElementAttributes = L"attributes";
inline constexpr const wchar_t* SceneElementMaterials = L"materials";
inline constexpr const wchar_t* SceneElementAnimators = L"animators";
inline constexpr const wchar_t* SceneElementUserData = L"userData";

} // end namespace scene
} // end namespace qel

#endif
