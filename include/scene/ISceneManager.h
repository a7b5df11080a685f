// The scene manager: owner of the scene tree and the root of it, node and mesh factory, render
// pass scheduler, parameter store and receiver of user input for the active camera.
#ifndef QEL_I_SCENE_MANAGER_H_INCLUDED
#define QEL_I_SCENE_MANAGER_H_INCLUDED

#include "IEventReceiver.h"
#include "IReferenceCounted.h"
#include "core/dimension2d.h"
#include "core/qelArray.h"
#include "core/qelString.h"
#include "core/vector3d.h"
#include "Keycodes.h"
#include "scene/ESceneNodeAnimatorTypes.h"
#include "scene/ESceneNodeTypes.h"
#include "video/SColor.h"

namespace qel
{
namespace io
{
class IAttributes;
class IFileSystem;
class IReadFile;
class IWriteFile;
class IXMLWriter;
}
namespace gui
{
class ICursorControl;
class IGUIEnvironment;
class IGUIFont;
}
namespace video
{
class IImage;
class ITexture;
class IVideoDriver;
class SMaterial;
}
namespace scene
{
class IAnimatedMesh;
class IAnimatedMeshSceneNode;
class IBillboardSceneNode;
class ICameraSceneNode;
class IDummyTransformationSceneNode;
class ILightManager;
class ILightSceneNode;
class IMesh;
class IMeshCache;
class IMeshLoader;
class IMeshManipulator;
class IMeshWriter;
class IMeshSceneNode;
class IParticleSystemSceneNode;
class IGeometryCreator;
class ISceneLoader;
class ISceneNode;
class ISceneNodeAnimator;
class ISceneNodeAnimatorFactory;
class ISceneNodeFactory;
class ISceneUserDataSerializer;
class ISkinnedMesh;
class IVolumeLightSceneNode;
class ITerrainSceneNode;
class ITextSceneNode;
class IBillboardTextSceneNode;
class IMeshBuffer;
namespace quake3
{
struct IShader;
}
class IMetaTriangleSelector;
class ISceneCollisionManager;
class ISceneNodeAnimatorCollisionResponse;
class ITriangleSelector;

//! The render passes of a frame, drawn in the order camera, light, sky box, solid, shadow,
//! transparent, transparent effect.
enum ERenderPass : u32
{
	PassNone = 0,
	PassCamera = 1,
	PassLight = 2,
	PassSkyBox = 4,
	PassSolid = 8,
	PassTransparent = 16,
	//! Solid or transparent, decided from the node's materials.
	PassAutomatic = 24,
	PassTransparentEffect = 32,
	PassShadow = 64
};

//! One entry of a first-person camera's key map.
struct SKeyMap
{
	SKeyMap() : Action(0), KeyCode(0) {}
	SKeyMap(s32 action, s32 keyCode) : Action(action), KeyCode(keyCode) {}

	//! An EKeyAction.
	s32 Action;
	//! A key code.
	s32 KeyCode;
};

// The C interface passes key maps as arrays of this record; the same for both pointer widths.
static_assert(sizeof(SKeyMap) == 8, "SKeyMap crosses the C interface");

//! Actions of the first-person camera's key map.
enum EKeyAction : s32
{
	MoveForward = 0,
	MoveBackward,
	StrafeLeft,
	StrafeRight,
	Jump,
	//! Kept and cleared like the others; has no effect.
	KeyActionCrouch,
	KeyActionCount
};

//! Scene tree, meshes, cameras and the frame's drawing.
class ISceneManager : public virtual IReferenceCounted
{
public:
	//! The mesh of a file: from the cache, else read by the loaders (owned by the cache), or null.
	virtual IAnimatedMesh* getMesh(const io::path& filename) = 0;
	virtual IAnimatedMesh* getMesh(io::IReadFile* file) = 0;

	//! The cache of loaded meshes (not referenced for the caller).
	virtual IMeshCache* getMeshCache() = 0;

	//! The services the manager draws and reads with; null when absent.
	virtual video::IVideoDriver* getVideoDriver() = 0;
	virtual gui::IGUIEnvironment* getGUIEnvironment() = 0;
	virtual io::IFileSystem* getFileSystem() = 0;

	//! Adds a glowing light cone.
	virtual IVolumeLightSceneNode* addVolumeLightSceneNode(ISceneNode* parent = 0, s32 id = -1,
		const u32 subdivU = 32, const u32 subdivV = 32, const video::SColor foot = video::SColor(51, 0, 230, 180),
		const video::SColor tail = video::SColor(0, 0, 0, 0),
		const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& rotation = core::vector3df(0, 0, 0),
		const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f)) = 0;

	//! Adds a cube of the given edge length.
	virtual IMeshSceneNode* addCubeSceneNode(f32 size = 10.0f, ISceneNode* parent = 0, s32 id = -1,
		const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& rotation = core::vector3df(0, 0, 0),
		const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f)) = 0;

	//! Adds a sphere with polyCount segments around and from pole to pole.
	virtual IMeshSceneNode* addSphereSceneNode(f32 radius = 5.0f, s32 polyCount = 16, ISceneNode* parent = 0,
		s32 id = -1, const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& rotation = core::vector3df(0, 0, 0),
		const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f)) = 0;

	//! Adds a node playing an animated mesh; null without a mesh unless alsoAddIfMeshPointerZero.
	virtual IAnimatedMeshSceneNode* addAnimatedMeshSceneNode(IAnimatedMesh* mesh, ISceneNode* parent = 0,
		s32 id = -1, const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& rotation = core::vector3df(0, 0, 0),
		const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f),
		bool alsoAddIfMeshPointerZero = false) = 0;

	//! Adds a node showing a static mesh; null without a mesh unless alsoAddIfMeshPointerZero.
	virtual IMeshSceneNode* addMeshSceneNode(IMesh* mesh, ISceneNode* parent = 0, s32 id = -1,
		const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& rotation = core::vector3df(0, 0, 0),
		const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f),
		bool alsoAddIfMeshPointerZero = false) = 0;

	//! Adds a mesh node whose vertex heights follow a moving wave (the mesh itself stays unchanged).
	virtual ISceneNode* addWaterSurfaceSceneNode(IMesh* mesh, f32 waveHeight = 2.0f, f32 waveSpeed = 300.0f,
		f32 waveLength = 10.0f, ISceneNode* parent = 0, s32 id = -1,
		const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& rotation = core::vector3df(0, 0, 0),
		const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f)) = 0;

	//! Adds a node drawing frame 0 of the animated mesh through an octree; null for a missing mesh
	//! or one without frames unless alsoAddIfMeshPointerZero.
	virtual IMeshSceneNode* addOctreeSceneNode(IAnimatedMesh* mesh, ISceneNode* parent = 0, s32 id = -1,
		s32 minimalPolysPerNode = 512, bool alsoAddIfMeshPointerZero = false) = 0;

	//! Adds a node drawing the mesh through an octree whose cells split above minimalPolysPerNode
	//! indices; null without a mesh unless alsoAddIfMeshPointerZero.
	virtual IMeshSceneNode* addOctreeSceneNode(IMesh* mesh, ISceneNode* parent = 0, s32 id = -1,
		s32 minimalPolysPerNode = 512, bool alsoAddIfMeshPointerZero = false) = 0;

	//! Adds a camera looking from position to lookat.
	virtual ICameraSceneNode* addCameraSceneNode(ISceneNode* parent = 0,
		const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& lookat = core::vector3df(0, 0, 100), s32 id = -1, bool makeActive = true) = 0;

	//! Adds a camera with the orbit controller (rotate, zoom, pan with the mouse buttons).
	virtual ICameraSceneNode* addCameraSceneNodeMaya(ISceneNode* parent = 0, f32 rotateSpeed = -1500.f,
		f32 zoomSpeed = 200.f, f32 translationSpeed = 1500.f, s32 id = -1, f32 distance = 70.f,
		bool makeActive = true) = 0;

	//! Adds a camera with the first-person controller (mouse look, keys to move).
	virtual ICameraSceneNode* addCameraSceneNodeFPS(ISceneNode* parent = 0, f32 rotateSpeed = 100.0f,
		f32 moveSpeed = 0.5f, s32 id = -1, SKeyMap* keyMapArray = 0, s32 keyMapSize = 0,
		bool noVerticalMovement = false, f32 jumpSpeed = 0.f, bool invertMouse = false,
		bool makeActive = true) = 0;

	//! Adds a point light.
	virtual ILightSceneNode* addLightSceneNode(ISceneNode* parent = 0,
		const core::vector3df& position = core::vector3df(0, 0, 0),
		video::SColorf color = video::SColorf(1.0f, 1.0f, 1.0f), f32 radius = 100.0f, s32 id = -1) = 0;

	//! Adds a camera-facing quad.
	virtual IBillboardSceneNode* addBillboardSceneNode(ISceneNode* parent = 0,
		const core::dimension2d<f32>& size = core::dimension2d<f32>(10.0f, 10.0f),
		const core::vector3df& position = core::vector3df(0, 0, 0), s32 id = -1,
		video::SColor colorTop = 0xFFFFFFFF, video::SColor colorBottom = 0xFFFFFFFF) = 0;

	//! Adds a box of six textured faces drawn around the camera.
	virtual ISceneNode* addSkyBoxSceneNode(video::ITexture* top, video::ITexture* bottom, video::ITexture* left,
		video::ITexture* right, video::ITexture* front, video::ITexture* back, ISceneNode* parent = 0,
		s32 id = -1) = 0;

	//! Adds a textured part of a sphere (spherePercentage 1 a hemisphere, 2 the whole) around the camera.
	virtual ISceneNode* addSkyDomeSceneNode(video::ITexture* texture, u32 horiRes = 16, u32 vertRes = 8,
		f32 texturePercentage = 0.9f, f32 spherePercentage = 2.0f, f32 radius = 1000.f, ISceneNode* parent = 0,
		s32 id = -1) = 0;

	//! Adds a particle system node, with the default box emitter when withDefaultEmitter is set.
	virtual IParticleSystemSceneNode* addParticleSystemSceneNode(bool withDefaultEmitter = true,
		ISceneNode* parent = 0, s32 id = -1, const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& rotation = core::vector3df(0, 0, 0),
		const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f)) = 0;

	//! Adds a terrain built from the height-map image at the path; null when the file cannot be
	//! opened or read, unless addAlsoIfHeightmapEmpty (then an empty terrain).
	virtual ITerrainSceneNode* addTerrainSceneNode(const io::path& heightMapFileName, ISceneNode* parent = 0,
		s32 id = -1, const core::vector3df& position = core::vector3df(0.0f, 0.0f, 0.0f),
		const core::vector3df& rotation = core::vector3df(0.0f, 0.0f, 0.0f),
		const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f),
		video::SColor vertexColor = video::SColor(255, 255, 255, 255), s32 maxLOD = 5, s32 patchSize = 17,
		s32 smoothFactor = 0, bool addAlsoIfHeightmapEmpty = false) = 0;

	//! The same from an open file.
	virtual ITerrainSceneNode* addTerrainSceneNode(io::IReadFile* heightMapFile, ISceneNode* parent = 0,
		s32 id = -1, const core::vector3df& position = core::vector3df(0.0f, 0.0f, 0.0f),
		const core::vector3df& rotation = core::vector3df(0.0f, 0.0f, 0.0f),
		const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f),
		video::SColor vertexColor = video::SColor(255, 255, 255, 255), s32 maxLOD = 5, s32 patchSize = 17,
		s32 smoothFactor = 0, bool addAlsoIfHeightmapEmpty = false) = 0;

	//! Adds a node drawing a level's mesh buffer with a shader definition; null without a shader.
	virtual IMeshSceneNode* addQuake3SceneNode(const IMeshBuffer* meshBuffer, const quake3::IShader* shader,
		ISceneNode* parent = 0, s32 id = -1) = 0;

	//! Adds a node that draws nothing, to group others.
	virtual ISceneNode* addEmptySceneNode(ISceneNode* parent = 0, s32 id = -1) = 0;

	//! Adds a node whose children are placed by a free matrix.
	virtual IDummyTransformationSceneNode* addDummyTransformationSceneNode(ISceneNode* parent = 0, s32 id = -1) = 0;

	//! Adds a text drawn with font at the node's screen position; null without a font.
	virtual ITextSceneNode* addTextSceneNode(gui::IGUIFont* font, const wchar_t* text,
		video::SColor color = video::SColor(100, 255, 255, 255), ISceneNode* parent = 0,
		const core::vector3df& position = core::vector3df(0, 0, 0), s32 id = -1) = 0;

	//! Adds a camera-facing text of glyph quads; without a font the GUI's built-in font, and null
	//! when there is none.
	virtual IBillboardTextSceneNode* addBillboardTextSceneNode(gui::IGUIFont* font, const wchar_t* text,
		ISceneNode* parent = 0, const core::dimension2d<f32>& size = core::dimension2d<f32>(10.0f, 10.0f),
		const core::vector3df& position = core::vector3df(0, 0, 0), s32 id = -1,
		video::SColor colorTop = 0xFFFFFFFF, video::SColor colorBottom = 0xFFFFFFFF) = 0;

	//! Named built-in meshes: from the cache when the name is known, else built and cached.
	virtual IAnimatedMesh* addHillPlaneMesh(const io::path& name, const core::dimension2d<f32>& tileSize,
		const core::dimension2d<u32>& tileCount, video::SMaterial* material = 0, f32 hillHeight = 0.0f,
		const core::dimension2d<f32>& countHills = core::dimension2d<f32>(0.0f, 0.0f),
		const core::dimension2d<f32>& textureRepeatCount = core::dimension2d<f32>(1.0f, 1.0f)) = 0;
	virtual IAnimatedMesh* addTerrainMesh(const io::path& meshname, video::IImage* texture, video::IImage* heightmap,
		const core::dimension2d<f32>& stretchSize = core::dimension2d<f32>(10.0f, 10.0f), f32 maxHeight = 200.0f,
		const core::dimension2d<u32>& defaultVertexBlockSize = core::dimension2d<u32>(64, 64)) = 0;
	virtual IAnimatedMesh* addArrowMesh(const io::path& name, video::SColor vtxColorCylinder = 0xFFFFFFFF,
		video::SColor vtxColorCone = 0xFFFFFFFF, u32 tesselationCylinder = 4, u32 tesselationCone = 8,
		f32 height = 1.f, f32 cylinderHeight = 0.6f, f32 widthCylinder = 0.05f, f32 widthCone = 0.3f) = 0;
	virtual IAnimatedMesh* addSphereMesh(const io::path& name, f32 radius = 5.f, u32 polyCountX = 16,
		u32 polyCountY = 16) = 0;
	virtual IAnimatedMesh* addVolumeLightMesh(const io::path& name, u32 subdivideU = 32, u32 subdivideV = 32,
		video::SColor footColor = 0xFFFFFFFF, video::SColor tailColor = 0xFFFFFFFF) = 0;

	//! The root of the tree (the manager itself).
	virtual ISceneNode* getRootSceneNode() = 0;

	//! Depth-first searches from start (the root when null), the start node included; the
	//! first match wins. Invisible nodes are searched too.
	virtual ISceneNode* getSceneNodeFromId(s32 id, ISceneNode* start = 0) = 0;
	virtual ISceneNode* getSceneNodeFromName(const c8* name, ISceneNode* start = 0) = 0;
	virtual ISceneNode* getSceneNodeFromType(ESceneNodeType type, ISceneNode* start = 0) = 0;

	//! Appends every node of the type (or every node for SceneNodeAny) in search order.
	virtual void getSceneNodesFromType(ESceneNodeType type, core::array<ISceneNode*>& outNodes,
		ISceneNode* start = 0) = 0;

	//! The camera that views the scene (held by the manager), or null.
	virtual ICameraSceneNode* getActiveCamera() const = 0;
	virtual void setActiveCamera(ICameraSceneNode* camera) = 0;

	//! Colour of the stencil-shadow fill.
	virtual void setShadowColor(video::SColor color = video::SColor(150, 0, 0, 0)) = 0;
	virtual video::SColor getShadowColor() const = 0;

	//! Called by nodes in OnRegisterSceneNode; false when the node was culled or the pass unknown.
	virtual bool registerNodeForRendering(ISceneNode* node, ERenderPass pass = PassAutomatic) = 0;

	//! Animates, registers and draws the whole scene for one frame.
	virtual void drawAll() = 0;

	//! Animators (one reference for the caller); "now" below is the virtual clock at the call.
	//! Turns a node by rotationSpeed degrees per 10 ms about X, Y and Z, from now.
	virtual ISceneNodeAnimator* createRotationAnimator(const core::vector3df& rotationSpeed) = 0;

	//! Circles a node around center (speed in radians per ms); startPosition is the fraction of a
	//! turn at which it starts; a radiusEllipsoid other than 0 makes the path an ellipse.
	virtual ISceneNodeAnimator* createFlyCircleAnimator(const core::vector3df& center = core::vector3df(0, 0, 0),
		f32 radius = 100.f, f32 speed = 0.001f, const core::vector3df& direction = core::vector3df(0, 1, 0),
		f32 startPosition = 0.f, f32 radiusEllipsoid = 0.f) = 0;

	//! Flies a node from start to end in timeForWay ms from now, once, looping or back and forth.
	virtual ISceneNodeAnimator* createFlyStraightAnimator(const core::vector3df& startPoint,
		const core::vector3df& endPoint, u32 timeForWay, bool loop = false, bool pingpong = false) = 0;

	//! Shows the textures on layer 0 one after another, timePerFrame ms each, from now.
	virtual ISceneNodeAnimator* createTextureAnimator(const core::array<video::ITexture*>& textures,
		s32 timePerFrame, bool loop = true) = 0;

	//! Deletes its node timeMs after now.
	virtual ISceneNodeAnimator* createDeleteAnimator(u32 timeMs) = 0;

	//! Moves a node as an ellipsoid through world with gravity (one reference for the caller).
	virtual ISceneNodeAnimatorCollisionResponse* createCollisionResponseAnimator(ITriangleSelector* world,
		ISceneNode* sceneNode, const core::vector3df& ellipsoidRadius = core::vector3df(30, 60, 30),
		const core::vector3df& gravityPerSecond = core::vector3df(0, -10.0f, 0),
		const core::vector3df& ellipsoidTranslation = core::vector3df(0, 0, 0), f32 slidingValue = 0.0005f) = 0;

	//! Moves a node along a spline through points (speed in points per second) from startTime.
	virtual ISceneNodeAnimator* createFollowSplineAnimator(s32 startTime, const core::array<core::vector3df>& points,
		f32 speed = 1.0f, f32 tightness = 0.5f, bool loop = true, bool pingpong = false) = 0;

	//! Selectors (one reference for the caller). The triangles of mesh placed by node; null without a mesh.
	virtual ITriangleSelector* createTriangleSelector(IMesh* mesh, ISceneNode* node) = 0;

	//! The triangles of the node's current frame; null without a node or animated mesh.
	virtual ITriangleSelector* createTriangleSelector(IAnimatedMeshSceneNode* node) = 0;

	//! The 12 triangles of the node's bounding box; null without a node.
	virtual ITriangleSelector* createTriangleSelectorFromBoundingBox(ISceneNode* node) = 0;

	//! Mesh triangles in an octree of cells of at least minimalPolysPerNode; null without a mesh.
	virtual ITriangleSelector* createOctreeTriangleSelector(IMesh* mesh, ISceneNode* node,
		s32 minimalPolysPerNode = 32) = 0;

	//! An empty selector combining others.
	virtual IMetaTriangleSelector* createMetaTriangleSelector() = 0;

	//! The triangles of a terrain node at a level of detail (-1: each patch's current level);
	//! null without a node.
	virtual ITriangleSelector* createTerrainTriangleSelector(ITerrainSceneNode* node, s32 LOD = 0) = 0;

	//! Appends a mesh loader; loaders registered later are asked first.
	virtual void addExternalMeshLoader(IMeshLoader* externalLoader) = 0;
	virtual u32 getMeshLoaderCount() const = 0;
	virtual IMeshLoader* getMeshLoader(u32 index) const = 0;

	//! Appends a scene loader; loaders registered later are asked first.
	virtual void addExternalSceneLoader(ISceneLoader* externalLoader) = 0;
	virtual u32 getSceneLoaderCount() const = 0;

	//! A scene loader by position, or null.
	virtual ISceneLoader* getSceneLoader(u32 index) const = 0;

	//! The collision manager (owned by the manager, not referenced for the caller).
	virtual ISceneCollisionManager* getSceneCollisionManager() = 0;

	//! The driver's mesh manipulator.
	virtual IMeshManipulator* getMeshManipulator() = 0;

	//! Deletes the node at the end of the frame (safe from animators and event handlers).
	virtual void addToDeletionQueue(ISceneNode* node) = 0;

	//! Passes an event to the active camera and its controllers; true if absorbed.
	virtual bool postEventFromUser(const SEvent& event) = 0;

	//! Removes every node.
	virtual void clear() = 0;

	//! The typed parameter store (not referenced for the caller).
	virtual io::IAttributes* getParameters() = 0;

	//! The pass being drawn, PassNone outside drawAll.
	virtual ERenderPass getSceneNodeRenderPass() const = 0;

	//! Node factories; factories registered later are asked first.
	virtual ISceneNodeFactory* getDefaultSceneNodeFactory() = 0;
	virtual void registerSceneNodeFactory(ISceneNodeFactory* factoryToAdd) = 0;
	virtual u32 getRegisteredSceneNodeFactoryCount() const = 0;
	virtual ISceneNodeFactory* getSceneNodeFactory(u32 index) = 0;

	//! Animator factories; factories registered later are asked first.
	virtual ISceneNodeAnimatorFactory* getDefaultSceneNodeAnimatorFactory() = 0;
	virtual void registerSceneNodeAnimatorFactory(ISceneNodeAnimatorFactory* factoryToAdd) = 0;
	virtual u32 getRegisteredSceneNodeAnimatorFactoryCount() const = 0;
	virtual ISceneNodeAnimatorFactory* getSceneNodeAnimatorFactory(u32 index) = 0;

	//! Names of node and animator kinds as the factories know them, or null.
	virtual const c8* getSceneNodeTypeName(ESceneNodeType type) = 0;
	virtual const c8* getAnimatorTypeName(ESceneNodeAnimatorType type) = 0;

	//! Creates a node or animator by type name through the factories, or null.
	virtual ISceneNode* addSceneNode(const char* sceneNodeTypeName, ISceneNode* parent = 0) = 0;
	virtual ISceneNodeAnimator* createSceneNodeAnimator(const char* typeName, ISceneNode* target = 0) = 0;

	//! A new manager sharing driver, file system, cursor, GUI and mesh cache, optionally with a
	//! copy of this scene (one reference for the caller).
	virtual ISceneManager* createNewSceneManager(bool cloneContent = false) = 0;

	//! Writes node and its subtree (the whole scene when null) as a scene file; false on failure.
	virtual bool saveScene(const io::path& filename, ISceneUserDataSerializer* userDataSerializer = 0,
		ISceneNode* node = 0) = 0;
	virtual bool saveScene(io::IWriteFile* file, ISceneUserDataSerializer* userDataSerializer = 0,
		ISceneNode* node = 0) = 0;

	//! File names are written relative to currentPath, a directory, when it is not empty.
	virtual bool saveScene(io::IXMLWriter* writer, const io::path& currentPath,
		ISceneUserDataSerializer* userDataSerializer = 0, ISceneNode* node = 0) = 0;

	//! Adds a scene file's nodes below rootNode (the root when null); false on failure.
	virtual bool loadScene(const io::path& filename, ISceneUserDataSerializer* userDataSerializer = 0,
		ISceneNode* rootNode = 0) = 0;
	virtual bool loadScene(io::IReadFile* file, ISceneUserDataSerializer* userDataSerializer = 0,
		ISceneNode* rootNode = 0) = 0;

	//! A writer for the mesh file format with that four-character code ("obj", "stl", "ply",
	//! "qelm"), or null for a code without a writer (one reference for the caller).
	virtual IMeshWriter* createMeshWriter(u32 typeCode) = 0;

	//! A new empty skinned mesh for building (one reference for the caller).
	virtual ISkinnedMesh* createSkinnedMesh() = 0;

	//! Ambient light set on the driver in the light pass.
	virtual void setAmbientLight(const video::SColorf& ambientColor) = 0;
	virtual const video::SColorf& getAmbientLight() const = 0;

	//! Hooks around the passes (held by the manager; null removes them).
	virtual void setLightManager(ILightManager* lightManager) = 0;

	//! The geometry creator (not referenced for the caller).
	virtual const IGeometryCreator* getGeometryCreator() = 0;

	//! Whether the active camera cannot see the node under its culling bits.
	virtual bool isCulled(const ISceneNode* node) const = 0;
};

} // end namespace scene
} // end namespace qel

#endif
