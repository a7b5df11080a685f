// The scene manager and root node: tree, passes, meshes, factories, parameters.
#ifndef QEL_C_SCENE_MANAGER_H_INCLUDED
#define QEL_C_SCENE_MANAGER_H_INCLUDED

#include "core/qelArray.h"
#include "scene/ISceneManager.h"
#include "scene/ISceneNode.h"

namespace qel
{
namespace scene
{

// Collects scene nodes into one list per render pass and draws them pass by pass, while being the
// root of the node tree itself. Nodes enter the lists through registerNodeForRendering; beginPass
// then switches the current pass, and renderList draws a list's nodes, releases them and empties
// it. Removals asked for during a frame wait in DeletionList until processDeletionQueue runs, so
// the tree stays intact while it is walked. Meshes take another path: loadMesh tries the
// registered loaders and puts the result in the mesh cache, where cacheBuiltMesh also places
// generated ones.
class CSceneManager : public ISceneManager, public ISceneNode
{
public:
	//! The file system is required; driver, cursor control and GUI may be null. Without a mesh
	//! cache the manager makes its own.
	CSceneManager(video::IVideoDriver* driver, io::IFileSystem* fs, gui::ICursorControl* cursorControl,
		IMeshCache* cache = 0, gui::IGUIEnvironment* guiEnvironment = 0);
	// The services and registered loaders and factories are held as plain pointers, which release
	// nothing by themselves, so references the manager holds on them must be given up here. The
	// collision manager is the exception: its holder drops it after this body has run.
	~CSceneManager() override;

	// Meshes and services
	IAnimatedMesh* getMesh(const io::path& filename) override;
	IAnimatedMesh* getMesh(io::IReadFile* file) override;
	// This getter and the three below return the stored pointer without adding a reference. The
	// driver and the GUI environment may be null, so callers have to test those two before use.
	IMeshCache* getMeshCache() override { return MeshCache; }
	video::IVideoDriver* getVideoDriver() override { return Driver; }
	gui::IGUIEnvironment* getGUIEnvironment() override { return GUIEnvironment; }
	io::IFileSystem* getFileSystem() override { return FileSystem; }
	void addExternalMeshLoader(IMeshLoader* externalLoader) override;
	// Valid indices for getMeshLoader run from 0 to this count less one. Loading goes through them
	// backwards: with three loaders, index 2 is tried first and index 0 last, so a loader added
	// later takes precedence over earlier ones for a format both can read.
	u32 getMeshLoaderCount() const override { return MeshLoaderList.size(); }
	IMeshLoader* getMeshLoader(u32 index) const override;
	IMeshManipulator* getMeshManipulator() override;
	const IGeometryCreator* getGeometryCreator() override { return GeometryCreator; }
	io::IAttributes* getParameters() override { return Parameters; }

	// Nodes
	IMeshSceneNode* addCubeSceneNode(f32 size = 10.0f, ISceneNode* parent = 0, s32 id = -1,
		const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& rotation = core::vector3df(0, 0, 0),
		const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f)) override;
	// Default arguments of a virtual method come from the static type of the pointer used in the
	// call, not from the object. A call through ISceneManager uses the defaults declared there, so
	// the values in this class have to stay equal to the interface's or the same call would behave
	// differently by pointer type.
	IMeshSceneNode* addSphereSceneNode(f32 radius = 5.0f, s32 polyCount = 16, ISceneNode* parent = 0, s32 id = -1,
		const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& rotation = core::vector3df(0, 0, 0),
		const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f)) override;
	IMeshSceneNode* addMeshSceneNode(IMesh* mesh, ISceneNode* parent = 0, s32 id = -1,
		const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& rotation = core::vector3df(0, 0, 0),
		const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f),
		bool alsoAddIfMeshPointerZero = false) override;
	// --- animated and skinned meshes ---
	IAnimatedMeshSceneNode* addAnimatedMeshSceneNode(IAnimatedMesh* mesh, ISceneNode* parent = 0, s32 id = -1,
		const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& rotation = core::vector3df(0, 0, 0),
		const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f),
		bool alsoAddIfMeshPointerZero = false) override;
	ISkinnedMesh* createSkinnedMesh() override;
	// --- end of animated and skinned meshes ---
	// --- octree nodes ---
	IMeshSceneNode* addOctreeSceneNode(IAnimatedMesh* mesh, ISceneNode* parent = 0, s32 id = -1,
		s32 minimalPolysPerNode = 512, bool alsoAddIfMeshPointerZero = false) override;
	// A typed pointer selects between this overload and the one above. A literal null fits both
	// equally well and does not compile, so a caller that wants a node without a mesh has to cast
	// the null to one of the mesh types.
	IMeshSceneNode* addOctreeSceneNode(IMesh* mesh, ISceneNode* parent = 0, s32 id = -1,
		s32 minimalPolysPerNode = 512, bool alsoAddIfMeshPointerZero = false) override;
	// --- end of octree nodes ---
	ICameraSceneNode* addCameraSceneNode(ISceneNode* parent = 0,
		const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& lookat = core::vector3df(0, 0, 100), s32 id = -1, bool makeActive = true) override;
	ICameraSceneNode* addCameraSceneNodeMaya(ISceneNode* parent = 0, f32 rotateSpeed = -1500.f,
		f32 zoomSpeed = 200.f, f32 translationSpeed = 1500.f, s32 id = -1, f32 distance = 70.f,
		bool makeActive = true) override;
	// The key map is a bare pointer without a length, so keyMapSize has to match the number of
	// entries behind it. The defaults pass no map at all.
	ICameraSceneNode* addCameraSceneNodeFPS(ISceneNode* parent = 0, f32 rotateSpeed = 100.0f,
		f32 moveSpeed = 0.5f, s32 id = -1, SKeyMap* keyMapArray = 0, s32 keyMapSize = 0,
		bool noVerticalMovement = false, f32 jumpSpeed = 0.f, bool invertMouse = false,
		bool makeActive = true) override;
	ILightSceneNode* addLightSceneNode(ISceneNode* parent = 0,
		const core::vector3df& position = core::vector3df(0, 0, 0),
		video::SColorf color = video::SColorf(1.0f, 1.0f, 1.0f), f32 range = 100.0f, s32 id = -1) override;
	IBillboardSceneNode* addBillboardSceneNode(ISceneNode* parent = 0,
		const core::dimension2d<f32>& size = core::dimension2d<f32>(10.0f, 10.0f),
		const core::vector3df& position = core::vector3df(0, 0, 0), s32 id = -1,
		video::SColor colorTop = 0xFFFFFFFF, video::SColor colorBottom = 0xFFFFFFFF) override;
	ISceneNode* addEmptySceneNode(ISceneNode* parent = 0, s32 id = -1) override;
	IDummyTransformationSceneNode* addDummyTransformationSceneNode(ISceneNode* parent = 0, s32 id = -1) override;

	// Sky, water and volume-light nodes
	ISceneNode* addSkyBoxSceneNode(video::ITexture* top, video::ITexture* bottom, video::ITexture* left,
		video::ITexture* right, video::ITexture* front, video::ITexture* back, ISceneNode* parent = 0,
		s32 id = -1) override;
	ISceneNode* addSkyDomeSceneNode(video::ITexture* texture, u32 horiRes = 16, u32 vertRes = 8,
		f32 texturePercentage = 0.9f, f32 spherePercentage = 2.0f, f32 radius = 1000.f, ISceneNode* parent = 0,
		s32 id = -1) override;
	ISceneNode* addWaterSurfaceSceneNode(IMesh* mesh, f32 waveHeight = 2.0f, f32 waveSpeed = 300.0f,
		f32 waveLength = 10.0f, ISceneNode* parent = 0, s32 id = -1,
		const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& rotation = core::vector3df(0, 0, 0),
		const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f)) override;
	IVolumeLightSceneNode* addVolumeLightSceneNode(ISceneNode* parent = 0, s32 id = -1, const u32 subdivU = 32,
		const u32 subdivV = 32, const video::SColor foot = video::SColor(51, 0, 230, 180),
		const video::SColor tail = video::SColor(0, 0, 0, 0),
		const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& rotation = core::vector3df(0, 0, 0),
		const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f)) override;

	// Particle systems
	IParticleSystemSceneNode* addParticleSystemSceneNode(bool withDefaultEmitter = true, ISceneNode* parent = 0,
		s32 id = -1, const core::vector3df& position = core::vector3df(0, 0, 0),
		const core::vector3df& rotation = core::vector3df(0, 0, 0),
		const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f)) override;
	ITerrainSceneNode* addTerrainSceneNode(const io::path& heightMapFileName, ISceneNode* parent = 0, s32 id = -1,
		const core::vector3df& position = core::vector3df(0.0f, 0.0f, 0.0f),
		const core::vector3df& rotation = core::vector3df(0.0f, 0.0f, 0.0f),
		const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f),
		video::SColor vertexColor = video::SColor(255, 255, 255, 255), s32 maxLOD = 5, s32 patchSize = 17,
		s32 smoothFactor = 0, bool addAlsoIfHeightmapEmpty = false) override;
	ITerrainSceneNode* addTerrainSceneNode(io::IReadFile* heightMapFile, ISceneNode* parent = 0, s32 id = -1,
		const core::vector3df& position = core::vector3df(0.0f, 0.0f, 0.0f),
		const core::vector3df& rotation = core::vector3df(0.0f, 0.0f, 0.0f),
		const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f),
		video::SColor vertexColor = video::SColor(255, 255, 255, 255), s32 maxLOD = 5, s32 patchSize = 17,
		s32 smoothFactor = 0, bool addAlsoIfHeightmapEmpty = false) override;
	IMeshSceneNode* addQuake3SceneNode(const IMeshBuffer* meshBuffer, const quake3::IShader* shader,
		ISceneNode* parent = 0, s32 id = -1) override;
	ITextSceneNode* addTextSceneNode(gui::IGUIFont* font, const wchar_t* text,
		video::SColor color = video::SColor(100, 255, 255, 255), ISceneNode* parent = 0,
		const core::vector3df& position = core::vector3df(0, 0, 0), s32 id = -1) override;
	IBillboardTextSceneNode* addBillboardTextSceneNode(gui::IGUIFont* font, const wchar_t* text,
		ISceneNode* parent = 0, const core::dimension2d<f32>& size = core::dimension2d<f32>(10.0f, 10.0f),
		const core::vector3df& position = core::vector3df(0, 0, 0), s32 id = -1,
		video::SColor colorTop = 0xFFFFFFFF, video::SColor colorBottom = 0xFFFFFFFF) override;

	// Named built-in meshes
	IAnimatedMesh* addHillPlaneMesh(const io::path& name, const core::dimension2d<f32>& tileSize,
		const core::dimension2d<u32>& tileCount, video::SMaterial* material = 0, f32 hillHeight = 0.0f,
		const core::dimension2d<f32>& countHills = core::dimension2d<f32>(0.0f, 0.0f),
		const core::dimension2d<f32>& textureRepeatCount = core::dimension2d<f32>(1.0f, 1.0f)) override;
	IAnimatedMesh* addTerrainMesh(const io::path& meshname, video::IImage* texture, video::IImage* heightmap,
		const core::dimension2d<f32>& stretchSize = core::dimension2d<f32>(10.0f, 10.0f), f32 maxHeight = 200.0f,
		const core::dimension2d<u32>& defaultVertexBlockSize = core::dimension2d<u32>(64, 64)) override;
	IAnimatedMesh* addArrowMesh(const io::path& name, video::SColor vtxColorCylinder = 0xFFFFFFFF,
		video::SColor vtxColorCone = 0xFFFFFFFF, u32 tesselationCylinder = 4, u32 tesselationCone = 8,
		f32 height = 1.f, f32 cylinderHeight = 0.6f, f32 widthCylinder = 0.05f, f32 widthCone = 0.3f) override;
	// The name is the key under which cacheBuiltMesh stores the result. That step also wraps the
	// mesh as an animated one, which is why a static shape such as a sphere comes back as an
	// IAnimatedMesh.
	IAnimatedMesh* addSphereMesh(const io::path& name, f32 radius = 5.f, u32 polyCountX = 16,
		u32 polyCountY = 16) override;
	IAnimatedMesh* addVolumeLightMesh(const io::path& name, u32 subdivideU = 32, u32 subdivideV = 32,
		video::SColor footColor = 0xFFFFFFFF, video::SColor tailColor = 0xFFFFFFFF) override;

	// Searching
	ISceneNode* getRootSceneNode() override { return this; }
	ISceneNode* getSceneNodeFromId(s32 id, ISceneNode* start = 0) override;
	ISceneNode* getSceneNodeFromName(const c8* name, ISceneNode* start = 0) override;
	ISceneNode* getSceneNodeFromType(ESceneNodeType type, ISceneNode* start = 0) override;
	void getSceneNodesFromType(ESceneNodeType type, core::array<ISceneNode*>& outNodes,
		ISceneNode* start = 0) override;

	// Animators
	ISceneNodeAnimator* createRotationAnimator(const core::vector3df& rotationSpeed) override;
	// Speed is in radians per millisecond: at 0.001 a full turn takes about 6283 ms. With the
	// default axis, centre and radius, the flight is at (-100, 0, 0) for angle zero and at (0, 0,
	// 100) a quarter turn later. A radiusEllipsoid of 0 means a true circle; another value
	// replaces the radius along the second direction only. The axis is normalized, and a zero axis
	// becomes (0, 1, 0).
	ISceneNodeAnimator* createFlyCircleAnimator(const core::vector3df& center = core::vector3df(0, 0, 0),
		f32 radius = 100.f, f32 speed = 0.001f, const core::vector3df& direction = core::vector3df(0, 1, 0),
		f32 startPosition = 0.f, f32 radiusEllipsoid = 0.f) override;
	ISceneNodeAnimator* createFlyStraightAnimator(const core::vector3df& startPoint, const core::vector3df& endPoint,
		u32 timeForWay, bool loop = false, bool pingpong = false) override;
	ISceneNodeAnimator* createTextureAnimator(const core::array<video::ITexture*>& textures, s32 timePerFrame,
		bool loop = true) override;
	// The animator compares the frame time with an absolute finish time and acts only once it is
	// past: with a finish time of 5000, a frame at 5000 does nothing and one at 5016 queues the
	// node for deletion. If the parameter QEL_Editor is true, the animator still finishes but
	// leaves the node in the scene.
	ISceneNodeAnimator* createDeleteAnimator(u32 timeMs) override;
	ISceneNodeAnimator* createFollowSplineAnimator(s32 startTime, const core::array<core::vector3df>& points,
		f32 speed = 1.0f, f32 tightness = 0.5f, bool loop = true, bool pingpong = false) override;

	// Frame
	ICameraSceneNode* getActiveCamera() const override { return ActiveCamera; }
	// The active camera is null after removeAll, so a scene that is rebuilt needs one set again,
	// either here or by adding a camera with makeActive left true.
	void setActiveCamera(ICameraSceneNode* camera) override;
	void setShadowColor(video::SColor color = video::SColor(150, 0, 0, 0)) override { ShadowColor = color; }
	video::SColor getShadowColor() const override { return ShadowColor; }
	// Registration takes a reference that renderList gives back after drawing. A new pass list
	// therefore needs its own renderList call, or its nodes would stay alive and pile up from
	// frame to frame.
	bool registerNodeForRendering(ISceneNode* node, ERenderPass pass = PassAutomatic) override;
	// The pass lists, the current pass and the camera position are members, not locals. A node
	// must not call this from its own render, since the inner call would work on lists the outer
	// one is still going through.
	void drawAll() override;
	// The node is still in the tree when this returns. The delete animator relies on that: it
	// calls this from animateNode, where removing the node at once would change a child list that
	// is being walked.
	void addToDeletionQueue(ISceneNode* node) override;
	bool postEventFromUser(const SEvent& event) override;
	void clear() override;
	// render takes no argument, so a node registered for several passes asks here which of them is
	// being drawn.
	ERenderPass getSceneNodeRenderPass() const override { return CurrentRenderPass; }
	// Only the member changes; the driver is not told here.
	void setAmbientLight(const video::SColorf& ambientColor) override { AmbientLight = ambientColor; }
	const video::SColorf& getAmbientLight() const override { return AmbientLight; }
	// beginPass reports the end of one pass and the start of the next to the light manager.
	// Exchange it between frames, because a change within a pass would send the new one the end of
	// a pass whose start it never saw.
	void setLightManager(ILightManager* lightManager) override;
	bool isCulled(const ISceneNode* node) const override;

	// Factories
	ISceneNodeFactory* getDefaultSceneNodeFactory() override;
	void registerSceneNodeFactory(ISceneNodeFactory* factoryToAdd) override;
	u32 getRegisteredSceneNodeFactoryCount() const override { return SceneNodeFactoryList.size(); }
	ISceneNodeFactory* getSceneNodeFactory(u32 index) override;
	ISceneNodeAnimatorFactory* getDefaultSceneNodeAnimatorFactory() override;
	void registerSceneNodeAnimatorFactory(ISceneNodeAnimatorFactory* factoryToAdd) override;
	u32 getRegisteredSceneNodeAnimatorFactoryCount() const override { return SceneNodeAnimatorFactoryList.size(); }
	ISceneNodeAnimatorFactory* getSceneNodeAnimatorFactory(u32 index) override;
	const c8* getSceneNodeTypeName(ESceneNodeType type) override;
	const c8* getAnimatorTypeName(ESceneNodeAnimatorType type) override;
	ISceneNode* addSceneNode(const char* sceneNodeTypeName, ISceneNode* parent = 0) override;
	ISceneNodeAnimator* createSceneNodeAnimator(const char* typeName, ISceneNode* target = 0) override;
	ISceneManager* createNewSceneManager(bool cloneContent = false) override;
	IMeshWriter* createMeshWriter(u32 typeCode) override;

	// The root as a node
	void render() override {}
	//! The root has no extent of its own: an empty box at the origin.
	const core::aabbox3df& getBoundingBox() const override;
	ESceneNodeType getType() const override { return SceneNodeRoot; }
	//! Removes every node, clears the active camera and resets the driver's material.
	void removeAll() override;
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

	// Scene files
	void addExternalSceneLoader(ISceneLoader* externalLoader) override;
	u32 getSceneLoaderCount() const override { return SceneLoaderList.size(); }
	ISceneLoader* getSceneLoader(u32 index) const override;
	bool saveScene(const io::path& filename, ISceneUserDataSerializer* userDataSerializer = 0,
		ISceneNode* node = 0) override;
	bool saveScene(io::IWriteFile* file, ISceneUserDataSerializer* userDataSerializer = 0,
		ISceneNode* node = 0) override;
	bool saveScene(io::IXMLWriter* writer, const io::path& currentPath,
		ISceneUserDataSerializer* userDataSerializer = 0, ISceneNode* node = 0) override;
	bool loadScene(const io::path& filename, ISceneUserDataSerializer* userDataSerializer = 0,
		ISceneNode* rootNode = 0) override;
	bool loadScene(io::IReadFile* file, ISceneUserDataSerializer* userDataSerializer = 0,
		ISceneNode* rootNode = 0) override;

	// Collision and picking
	ISceneCollisionManager* getSceneCollisionManager() override;
	ITriangleSelector* createTriangleSelector(IMesh* mesh, ISceneNode* node) override;
	ITriangleSelector* createTriangleSelector(IAnimatedMeshSceneNode* node) override;
	ITriangleSelector* createTriangleSelectorFromBoundingBox(ISceneNode* node) override;
	ITriangleSelector* createOctreeTriangleSelector(IMesh* mesh, ISceneNode* node, s32 minimalPolysPerNode = 32) override;
	IMetaTriangleSelector* createMetaTriangleSelector() override;
	ITriangleSelector* createTerrainTriangleSelector(ITerrainSceneNode* node, s32 LOD = 0) override;
	ISceneNodeAnimatorCollisionResponse* createCollisionResponseAnimator(ITriangleSelector* world,
		ISceneNode* sceneNode, const core::vector3df& ellipsoidRadius = core::vector3df(30, 60, 30),
		const core::vector3df& gravityPerSecond = core::vector3df(0, -10.0f, 0),
		const core::vector3df& ellipsoidTranslation = core::vector3df(0, 0, 0), f32 slidingValue = 0.0005f) override;

	//! Solid pass entry: sorted by the first texture so that nodes sharing it are drawn together.
	struct DefaultNodeEntry
	{
		// Being explicit, it keeps a bare node pointer from turning into an entry unnoticed.
		explicit DefaultNodeEntry(ISceneNode* n = 0);
		// The address order itself means nothing; it only brings equal pointers together. Nodes
		// with textures A, B, A end up with both A nodes side by side, which saves one texture
		// change.
		bool operator<(const DefaultNodeEntry& other) const { return TextureValue < other.TextureValue; }

		// The struct declares no copy constructor or destructor, so sorting moves this pointer
		// around without touching the reference count. The reference is given back once, in
		// renderList; the other two entry types work alike.
		ISceneNode* Node;
		const void* TextureValue;
	};

	//! Transparent pass entry: sorted farthest first.
	struct TransparentNodeEntry
	{
		TransparentNodeEntry(ISceneNode* n = 0, const core::vector3df& cameraPos = core::vector3df());
		// The comparison is reversed on purpose, so an ascending sort puts distances 10, 50, 30 in
		// the order 50, 30, 10. Blending needs what lies behind to be drawn already.
		bool operator<(const TransparentNodeEntry& other) const { return Distance > other.Distance; }

		ISceneNode* Node;
		f64 Distance;
	};

	//! Light pass entry: sorted nearest first, less half the node's box extent.
	struct DistanceNodeEntry
	{
		DistanceNodeEntry(ISceneNode* n = 0, const core::vector3df& cameraPos = core::vector3df());
		// Ascending, unlike TransparentNodeEntry: keys 30, 10, 50 become 10, 30, 50. Subtracting
		// the extent may take a key below zero for a large node close to the camera, which still
		// sorts correctly because Distance is signed.
		bool operator<(const DistanceNodeEntry& other) const { return Distance < other.Distance; }

		ISceneNode* Node;
		f64 Distance;
	};

private:
	//! Depth-first search from start; returns the first node for which match is true.
	template <typename Match>
	static ISceneNode* findNode(ISceneNode* start, const Match& match);

	//! Renders one pass's node as the light manager asks (pre and post hooks) or directly.
	void renderNode(ISceneNode* node);
	//! Ends the previous pass and starts the next one: light manager hooks, override material.
	void beginPass(ERenderPass pass);
	//! Renders and releases each node of a pass list, then empties it (keeping its capacity).
	template <typename Entry>
	void renderList(core::array<Entry>& list, bool withHooks);
	//! Removes and releases every queued node.
	void processDeletionQueue();
	//! Reads a mesh with the loaders (last registered first) and caches it under name.
	IAnimatedMesh* loadMesh(io::IReadFile* file, const io::path& name);
	//! Caches a built mesh under a name (wrapped as an animated mesh) and returns it.
	IAnimatedMesh* cacheBuiltMesh(const io::path& name, IMesh* mesh);

	video::IVideoDriver* Driver;
	io::IFileSystem* FileSystem;
	gui::IGUIEnvironment* GUIEnvironment;
	gui::ICursorControl* CursorControl;
	IGeometryCreator* GeometryCreator;
	// Either the cache passed to the constructor or one made there. createSceneManager passes
	// null, so each manager it creates starts with a cache of its own.
	IMeshCache* MeshCache;
	// Handed out writable by getParameters and read by name at the time of use, as the delete
	// animator does with QEL_Editor, so a changed value counts from the next lookup.
	io::IAttributes* Parameters;

	// Pass lists. Each entry holds a reference to its node until its pass ends, so a node that
	// removes another while it animates or draws never leaves a dangling entry.
	core::array<ISceneNode*> CameraList;
	// These lists hold bare nodes without a sort key; lights are put in order through
	// SortedLights.
	core::array<ISceneNode*> LightList;
	core::array<ISceneNode*> ShadowNodeList;
	core::array<ISceneNode*> SkyBoxList;
	core::array<DefaultNodeEntry> SolidNodeList;
	core::array<TransparentNodeEntry> TransparentNodeList;
	// Sorting works within one list only. A node here and one in TransparentNodeList are ordered
	// by their passes, not by distance.
	core::array<TransparentNodeEntry> TransparentEffectNodeList;
	//! Reused for sorting the lights nearest first.
	core::array<DistanceNodeEntry> SortedLights;

	core::array<IMeshLoader*> MeshLoaderList;
	core::array<ISceneLoader*> SceneLoaderList;
	// The queue holds a reference to each node, so an entry stays valid even if its node leaves
	// the tree by another route before the queue is processed.
	core::array<ISceneNode*> DeletionList;
	core::array<ISceneNodeFactory*> SceneNodeFactoryList;
	core::array<ISceneNodeAnimatorFactory*> SceneNodeAnimatorFactoryList;

	ICameraSceneNode* ActiveCamera;
	// Has to be current before distance entries are built, as their keys are stored and not worked
	// out again while sorting.
	core::vector3df camWorldPos;
	video::SColor ShadowColor;
	video::SColorf AmbientLight;
	// beginPass needs the old value to end the previous pass before it starts the new one.
	ERenderPass CurrentRenderPass;
	ILightManager* LightManager;

	//! The collision manager, made on first use and dropped with the manager.
	struct CollisionManagerHolder
	{
		// Has to be spelled out, because declaring the copy constructor below suppresses the
		// implicit default one.
		CollisionManagerHolder() = default;
		// A copied holder would drop the same manager a second time.
		CollisionManagerHolder(const CollisionManagerHolder&) = delete;
		CollisionManagerHolder& operator=(const CollisionManagerHolder&) = delete;
		// Runs after the body of the CSceneManager destructor, so it must not depend on anything
		// released there. Manager is still null if no collision manager was ever asked for.
		~CollisionManagerHolder();
		ISceneCollisionManager* Manager = 0;
	} CollisionManager;
};

} // end namespace scene
} // end namespace qel

#endif
