// The SceneManager family's mapping: every export's probe call made on a recording scene manager,
// so each argument's position and each overload shows in the line the manager records.
#include "mappingCheck.h"
#include "IEventReceiver.h"
#include "scene/ISceneManager.h"
#include "video/SColor.h"

#include <gtest/gtest.h>

namespace
{

using namespace qel;
using namespace qel::scene;
using qel::capi::probe::line;

//! Records every operation with its arguments; every object it answers is null.
class RecordingSceneManager : public ISceneManager, public qel::capi::probe::Recording
{
public:
	// The comma operator runs rec first and then yields nullptr, so the call is recorded before
	// the method answers. The two getMesh overloads record different labels, getMeshFromPath and
	// getMeshFromFile, because the bare method name could not tell which one an export reached.
	IAnimatedMesh* getMesh(const io::path& filename) override { return rec(line("getMeshFromPath", filename)), nullptr; }
	IAnimatedMesh* getMesh(io::IReadFile* file) override { return rec(line("getMeshFromFile", file)), nullptr; }
	// Methods without arguments hand rec the bare name, while the others build their text with
	// line, which takes the label first and then the arguments in declaration order. That text is
	// matched against the table in the test at the end, so a label changed here must change in its
	// row too.
	IMeshCache* getMeshCache() override { return rec("getMeshCache"), nullptr; }
	video::IVideoDriver* getVideoDriver() override { return rec("getVideoDriver"), nullptr; }
	gui::IGUIEnvironment* getGUIEnvironment() override { return rec("getGUIEnvironment"), nullptr; }
	io::IFileSystem* getFileSystem() override { return rec("getFileSystem"), nullptr; }
	// Position, rotation and scale share one type, so an export that swapped two of them would
	// still compile. The recorded order is what tells them apart.
	IMeshSceneNode* addCubeSceneNode(f32 size, ISceneNode* parent, s32 id, const core::vector3df& position,
		const core::vector3df& rotation, const core::vector3df& scale) override
	{
		return rec(line("addCubeSceneNode", size, parent, id, position, rotation, scale)), nullptr;
	}
	// A float radius and an integer polyCount convert into each other implicitly, so the compiler
	// accepts them in either order. The recorded line keeps radius first.
	IMeshSceneNode* addSphereSceneNode(f32 radius, s32 polyCount, ISceneNode* parent, s32 id,
		const core::vector3df& position, const core::vector3df& rotation, const core::vector3df& scale) override
	{
		return rec(line("addSphereSceneNode", radius, polyCount, parent, id, position, rotation, scale)), nullptr;
	}
	IMeshSceneNode* addMeshSceneNode(IMesh* mesh, ISceneNode* parent, s32 id, const core::vector3df& position,
		const core::vector3df& rotation, const core::vector3df& scale, bool alsoAdd) override
	{
		return rec(line("addMeshSceneNode", mesh, parent, id, position, rotation, scale, alsoAdd)), nullptr;
	}
	// A call with parent null, id 17, position (-2, 0, 0), rotation (0, 0, 0), scale (1, 1, 1) and
	// alsoAdd false must arrive in just that order. With rotation and scale exchanged, the node
	// would be turned by (1, 1, 1) and scaled to nothing, yet the types would still fit.
	IAnimatedMeshSceneNode* addAnimatedMeshSceneNode(IAnimatedMesh* mesh, ISceneNode* parent, s32 id,
		const core::vector3df& position, const core::vector3df& rotation, const core::vector3df& scale,
		bool alsoAdd) override
	{
		return rec(line("addAnimatedMeshSceneNode", mesh, parent, id, position, rotation, scale, alsoAdd)), nullptr;
	}
	ISkinnedMesh* createSkinnedMesh() override { return rec("createSkinnedMesh"), nullptr; }
	// This overload differs from the next one in the mesh type alone, so its label carries the
	// suffix Animated. The table pairs each label with its own export, and an export that resolved
	// to the wrong overload would record the other's name.
	IMeshSceneNode* addOctreeSceneNode(IAnimatedMesh* mesh, ISceneNode* parent, s32 id, s32 minimalPolys,
		bool alsoAdd) override
	{
		return rec(line("addOctreeSceneNodeAnimated", mesh, parent, id, minimalPolys, alsoAdd)), nullptr;
	}
	IMeshSceneNode* addOctreeSceneNode(IMesh* mesh, ISceneNode* parent, s32 id, s32 minimalPolys, bool alsoAdd) override
	{
		return rec(line("addOctreeSceneNode", mesh, parent, id, minimalPolys, alsoAdd)), nullptr;
	}
	// The id follows the two vectors here, whereas the mesh nodes take it before their position.
	// Position and lookat have the same type, so exchanging them would compile and give a camera
	// standing at its target and looking back at its intended place.
	ICameraSceneNode* addCameraSceneNode(ISceneNode* parent, const core::vector3df& position,
		const core::vector3df& lookat, s32 id, bool makeActive) override
	{
		return rec(line("addCameraSceneNode", parent, position, lookat, id, makeActive)), nullptr;
	}
	// The id sits between floats: three speeds come before it and the distance after it. Numbers
	// convert implicitly between s32 and f32, so a shifted argument list could still compile, and
	// the recorded positions are what expose it.
	ICameraSceneNode* addCameraSceneNodeMaya(ISceneNode* parent, f32 rotateSpeed, f32 zoomSpeed,
		f32 translationSpeed, s32 id, f32 distance, bool makeActive) override
	{
		return rec(line("addCameraSceneNodeMaya", parent, rotateSpeed, zoomSpeed, translationSpeed, id, distance,
				   makeActive)),
			   nullptr;
	}
	// The key map comes as a pointer and a separate count, and both are recorded. After them bool
	// and float parameters alternate (noVerticalMovement, jumpSpeed, invertMouse, makeActive).
	// Those types convert into each other silently, so a slip by one place would not stop the
	// build.
	ICameraSceneNode* addCameraSceneNodeFPS(ISceneNode* parent, f32 rotateSpeed, f32 moveSpeed, s32 id,
		SKeyMap* keyMapArray, s32 keyMapSize, bool noVerticalMovement, f32 jumpSpeed, bool invertMouse,
		bool makeActive) override
	{
		return rec(line("addCameraSceneNodeFPS", parent, rotateSpeed, moveSpeed, id, keyMapArray, keyMapSize,
				   noVerticalMovement, jumpSpeed, invertMouse, makeActive)),
			   nullptr;
	}
	// Radius comes before id, unlike in most of the node calls above, and both are numbers that
	// convert implicitly. A light of radius 60 with id 19 would, if the two were swapped, become a
	// light of radius 19 with id 60. The color is taken by value here, although a C host passes
	// the address of its color record.
	ILightSceneNode* addLightSceneNode(ISceneNode* parent, const core::vector3df& position, video::SColorf color,
		f32 radius, s32 id) override
	{
		return rec(line("addLightSceneNode", parent, position, color, radius, id)), nullptr;
	}
	// Size comes before position and the id stands between position and the colors. The top and
	// bottom colors share a type, so their order is visible in the recorded line alone.
	IBillboardSceneNode* addBillboardSceneNode(ISceneNode* parent, const core::dimension2d<f32>& size,
		const core::vector3df& position, s32 id, video::SColor colorTop, video::SColor colorBottom) override
	{
		return rec(line("addBillboardSceneNode", parent, size, position, id, colorTop, colorBottom)), nullptr;
	}
	// This method and addDummyTransformationSceneNode take the same parent and id, so the
	// arguments cannot show which of them was called. The label is the sole difference between the
	// two records.
	ISceneNode* addEmptySceneNode(ISceneNode* parent, s32 id) override
	{
		return rec(line("addEmptySceneNode", parent, id)), nullptr;
	}
	IDummyTransformationSceneNode* addDummyTransformationSceneNode(ISceneNode* parent, s32 id) override
	{
		return rec(line("addDummyTransformationSceneNode", parent, id)), nullptr;
	}
	// Six texture pointers of one type stand in a row, and any permutation of them compiles. The
	// record fixes the order top, bottom, left, right, front, back, with the parent and id after
	// them.
	ISceneNode* addSkyBoxSceneNode(video::ITexture* top, video::ITexture* bottom, video::ITexture* left,
		video::ITexture* right, video::ITexture* front, video::ITexture* back, ISceneNode* parent, s32 id) override
	{
		return rec(line("addSkyBoxSceneNode", top, bottom, left, right, front, back, parent, id)), nullptr;
	}
	// Two u32 resolutions are followed by three f32 values, and a swap inside either group fits
	// the types. Horizontal resolution goes before vertical, then texture percentage, sphere
	// percentage and radius.
	ISceneNode* addSkyDomeSceneNode(video::ITexture* texture, u32 horiRes, u32 vertRes, f32 texturePercentage,
		f32 spherePercentage, f32 radius, ISceneNode* parent, s32 id) override
	{
		return rec(line("addSkyDomeSceneNode", texture, horiRes, vertRes, texturePercentage, spherePercentage, radius,
				   parent, id)),
			   nullptr;
	}
	// The three wave values are adjacent floats in the order height, speed, length, and they come
	// before the parent. The usual parent, id, position, rotation and scale follow.
	ISceneNode* addWaterSurfaceSceneNode(IMesh* mesh, f32 waveHeight, f32 waveSpeed, f32 waveLength,
		ISceneNode* parent, s32 id, const core::vector3df& position, const core::vector3df& rotation,
		const core::vector3df& scale) override
	{
		return rec(line("addWaterSurfaceSceneNode", mesh, waveHeight, waveSpeed, waveLength, parent, id, position,
				   rotation, scale)),
			   nullptr;
	}
	// The id comes before the two subdivision counts, and all three are integers that convert
	// implicitly. The foot and tail colors are a second pair that could trade places without a
	// compile error.
	IVolumeLightSceneNode* addVolumeLightSceneNode(ISceneNode* parent, s32 id, const u32 subdivU, const u32 subdivV,
		const video::SColor foot, const video::SColor tail, const core::vector3df& position,
		const core::vector3df& rotation, const core::vector3df& scale) override
	{
		return rec(line("addVolumeLightSceneNode", parent, id, subdivU, subdivV, foot, tail, position, rotation,
				   scale)),
			   nullptr;
	}
	// The emitter flag leads the list, ahead of the parent, where the other node calls begin with
	// a mesh, a size or the parent itself.
	IParticleSystemSceneNode* addParticleSystemSceneNode(bool withDefaultEmitter, ISceneNode* parent, s32 id,
		const core::vector3df& position, const core::vector3df& rotation, const core::vector3df& scale) override
	{
		return rec(line("addParticleSystemSceneNode", withDefaultEmitter, parent, id, position, rotation, scale)),
			   nullptr;
	}
	// The path and file overloads share their last ten parameters and differ in the first, so the
	// labels end in ByPath and ByFile. Maximum LOD, patch size and smooth factor are three
	// neighbouring s32 values whose order is checked by the record alone.
	ITerrainSceneNode* addTerrainSceneNode(const io::path& name, ISceneNode* parent, s32 id,
		const core::vector3df& position, const core::vector3df& rotation, const core::vector3df& scale,
		video::SColor vertexColor, s32 maxLOD, s32 patchSize, s32 smoothFactor, bool addAlsoIfHeightmapEmpty) override
	{
		return rec(line("addTerrainSceneNodeByPath", name, parent, id, position, rotation, scale, vertexColor, maxLOD,
				   patchSize, smoothFactor, addAlsoIfHeightmapEmpty)),
			   nullptr;
	}
	ITerrainSceneNode* addTerrainSceneNode(io::IReadFile* file, ISceneNode* parent, s32 id,
		const core::vector3df& position, const core::vector3df& rotation, const core::vector3df& scale,
		video::SColor vertexColor, s32 maxLOD, s32 patchSize, s32 smoothFactor, bool addAlsoIfHeightmapEmpty) override
	{
		return rec(line("addTerrainSceneNodeByFile", file, parent, id, position, rotation, scale, vertexColor, maxLOD,
				   patchSize, smoothFactor, addAlsoIfHeightmapEmpty)),
			   nullptr;
	}
	IMeshSceneNode* addQuake3SceneNode(const IMeshBuffer* meshBuffer, const quake3::IShader* shader,
		ISceneNode* parent, s32 id) override
	{
		return rec(line("addQuake3SceneNode", meshBuffer, shader, parent, id)), nullptr;
	}
	// The parent follows the color here, and the position precedes the id. The billboard version
	// below puts the parent right after the text and moves its colors to the end, so the argument
	// order of one cannot be copied to the other.
	ITextSceneNode* addTextSceneNode(gui::IGUIFont* font, const wchar_t* text, video::SColor color, ISceneNode* parent,
		const core::vector3df& position, s32 id) override
	{
		return rec(line("addTextSceneNode", font, text, color, parent, position, id)), nullptr;
	}
	IBillboardTextSceneNode* addBillboardTextSceneNode(gui::IGUIFont* font, const wchar_t* text, ISceneNode* parent,
		const core::dimension2d<f32>& size, const core::vector3df& position, s32 id, video::SColor colorTop,
		video::SColor colorBottom) override
	{
		return rec(line("addBillboardTextSceneNode", font, text, parent, size, position, id, colorTop, colorBottom)),
			   nullptr;
	}
	ITriangleSelector* createTerrainTriangleSelector(ITerrainSceneNode* node, s32 LOD) override
	{
		return rec(line("createTerrainTriangleSelector", node, LOD)), nullptr;
	}
	// Tile size, hill count and texture repeat count are all float dimensions, while the tile
	// count is an unsigned one. Keeping the four in declared order in the record separates the
	// three that the type system treats as equal.
	IAnimatedMesh* addHillPlaneMesh(const io::path& name, const core::dimension2d<f32>& tileSize,
		const core::dimension2d<u32>& tileCount, video::SMaterial* material, f32 hillHeight,
		const core::dimension2d<f32>& countHills, const core::dimension2d<f32>& textureRepeatCount) override
	{
		return rec(line("addHillPlaneMesh", name, tileSize, tileCount, material, hillHeight, countHills,
				   textureRepeatCount)),
			   nullptr;
	}
	// Texture and heightmap are both image pointers. Exchanged, they would compile and build the
	// terrain's heights from its colors, so their order in the record matters.
	IAnimatedMesh* addTerrainMesh(const io::path& meshname, video::IImage* texture, video::IImage* heightmap,
		const core::dimension2d<f32>& stretchSize, f32 maxHeight,
		const core::dimension2d<u32>& defaultVertexBlockSize) override
	{
		return rec(line("addTerrainMesh", meshname, texture, heightmap, stretchSize, maxHeight, defaultVertexBlockSize)),
			   nullptr;
	}
	// The parameters come in pairs of equal type: two colors, two tessellation counts, then four
	// floats. The cylinder's color and tessellation come before the cone's, and so does its width,
	// while the full height precedes the cylinder height.
	IAnimatedMesh* addArrowMesh(const io::path& name, video::SColor vtxColorCylinder, video::SColor vtxColorCone,
		u32 tesselationCylinder, u32 tesselationCone, f32 height, f32 cylinderHeight, f32 widthCylinder,
		f32 widthCone) override
	{
		return rec(line("addArrowMesh", name, vtxColorCylinder, vtxColorCone, tesselationCylinder, tesselationCone,
				   height, cylinderHeight, widthCylinder, widthCone)),
			   nullptr;
	}
	IAnimatedMesh* addSphereMesh(const io::path& name, f32 radius, u32 polyCountX, u32 polyCountY) override
	{
		return rec(line("addSphereMesh", name, radius, polyCountX, polyCountY)), nullptr;
	}
	IAnimatedMesh* addVolumeLightMesh(const io::path& name, u32 subdivideU, u32 subdivideV, video::SColor footColor,
		video::SColor tailColor) override
	{
		return rec(line("addVolumeLightMesh", name, subdivideU, subdivideV, footColor, tailColor)), nullptr;
	}
	ISceneNode* getRootSceneNode() override { return rec("getRootSceneNode"), nullptr; }
	ISceneNode* getSceneNodeFromId(s32 id, ISceneNode* start) override
	{
		return rec(line("getSceneNodeFromId", id, start)), nullptr;
	}
	ISceneNode* getSceneNodeFromName(const c8* name, ISceneNode* start) override
	{
		return rec(line("getSceneNodeFromName", name, start)), nullptr;
	}
	ISceneNode* getSceneNodeFromType(ESceneNodeType type, ISceneNode* start) override
	{
		return rec(line("getSceneNodeFromType", type, start)), nullptr;
	}
	// The array is recorded as it was received and nothing is appended to it, so the caller gets
	// no nodes back. This method returns void, which is why rec is called as a plain statement.
	void getSceneNodesFromType(ESceneNodeType type, core::array<ISceneNode*>& outNodes, ISceneNode* start) override
	{
		rec(line("getSceneNodesFromType", type, outNodes, start));
	}
	// Const queries are recorded like the others, so rec has to stay callable on a const object.
	ICameraSceneNode* getActiveCamera() const override { return rec("getActiveCamera"), nullptr; }
	void setActiveCamera(ICameraSceneNode* camera) override { rec(line("setActiveCamera", camera)); }
	ISceneNodeAnimator* createRotationAnimator(const core::vector3df& rotationSpeed) override
	{
		return rec(line("createRotationAnimator", rotationSpeed)), nullptr;
	}
	// The center and direction vectors have the same type and are separated by radius and speed.
	// The start position and the ellipsoid radius end the list as another pair of floats.
	ISceneNodeAnimator* createFlyCircleAnimator(const core::vector3df& center, f32 radius, f32 speed,
		const core::vector3df& direction, f32 startPosition, f32 radiusEllipsoid) override
	{
		return rec(line("createFlyCircleAnimator", center, radius, speed, direction, startPosition, radiusEllipsoid)),
			   nullptr;
	}
	// Start and end are interchangeable to the compiler, as are loop and pingpong. From (-2, 0, 0)
	// to (2, 0, 0) in 1000 ms without looping, the node passes the origin at 500 ms; with the
	// points swapped it would pass there at the same moment and differ at the ends.
	ISceneNodeAnimator* createFlyStraightAnimator(const core::vector3df& startPoint, const core::vector3df& endPoint,
		u32 timeForWay, bool loop, bool pingpong) override
	{
		return rec(line("createFlyStraightAnimator", startPoint, endPoint, timeForWay, loop, pingpong)), nullptr;
	}
	// The textures arrive as one engine array, though the C call supplies a pointer and a count.
	// The table therefore gives this record's argument text explicitly: its three parts stand for
	// textures, time per frame and loop.
	ISceneNodeAnimator* createTextureAnimator(const core::array<video::ITexture*>& textures, s32 timePerFrame,
		bool loop) override
	{
		return rec(line("createTextureAnimator", textures, timePerFrame, loop)), nullptr;
	}
	ISceneNodeAnimator* createDeleteAnimator(u32 timeMs) override
	{
		return rec(line("createDeleteAnimator", timeMs)), nullptr;
	}
	// The points are wrapped from a pointer and a count like the textures above. The expected text
	// ends in b1 b0 for loop and pingpong, so these two flags differ in the probe and an exchange
	// of them would be noticed.
	ISceneNodeAnimator* createFollowSplineAnimator(s32 startTime, const core::array<core::vector3df>& points,
		f32 speed, f32 tightness, bool loop, bool pingpong) override
	{
		return rec(line("createFollowSplineAnimator", startTime, points, speed, tightness, loop, pingpong)), nullptr;
	}
	void setShadowColor(video::SColor color) override { rec(line("setShadowColor", color)); }
	// A color is returned by value and cannot be null, so a zero color stands in for the null
	// answer given elsewhere.
	video::SColor getShadowColor() const override { return rec("getShadowColor"), video::SColor(0); }
	// There is no comma expression here: what rec returns becomes the method's bool. The counts,
	// such as getMeshLoaderCount, pass it on as u32 in the same way, so its return type must
	// convert to both.
	bool registerNodeForRendering(ISceneNode* node, ERenderPass pass) override
	{
		return rec(line("registerNodeForRendering", node, pass));
	}
	void drawAll() override { rec("drawAll"); }
	void addExternalMeshLoader(IMeshLoader* loader) override { rec(line("addExternalMeshLoader", loader)); }
	u32 getMeshLoaderCount() const override { return rec("getMeshLoaderCount"); }
	IMeshLoader* getMeshLoader(u32 index) const override { return rec(line("getMeshLoader", index)), nullptr; }
	IMeshManipulator* getMeshManipulator() override { return rec("getMeshManipulator"), nullptr; }
	void addToDeletionQueue(ISceneNode* node) override { rec(line("addToDeletionQueue", node)); }
	bool postEventFromUser(const SEvent& event) override { return rec(line("postEventFromUser", event)); }
	void clear() override { rec("clear"); }
	io::IAttributes* getParameters() override { return rec("getParameters"), nullptr; }
	// An enum needs a real value, so PassNone is answered after the call is recorded.
	ERenderPass getSceneNodeRenderPass() const override { return rec("getSceneNodeRenderPass"), PassNone; }
	ISceneNodeFactory* getDefaultSceneNodeFactory() override { return rec("getDefaultSceneNodeFactory"), nullptr; }
	void registerSceneNodeFactory(ISceneNodeFactory* factory) override { rec(line("registerSceneNodeFactory", factory)); }
	u32 getRegisteredSceneNodeFactoryCount() const override { return rec("getRegisteredSceneNodeFactoryCount"); }
	ISceneNodeFactory* getSceneNodeFactory(u32 index) override
	{
		return rec(line("getSceneNodeFactory", index)), nullptr;
	}
	ISceneNodeAnimatorFactory* getDefaultSceneNodeAnimatorFactory() override
	{
		return rec("getDefaultSceneNodeAnimatorFactory"), nullptr;
	}
	void registerSceneNodeAnimatorFactory(ISceneNodeAnimatorFactory* factory) override
	{
		rec(line("registerSceneNodeAnimatorFactory", factory));
	}
	u32 getRegisteredSceneNodeAnimatorFactoryCount() const override
	{
		return rec("getRegisteredSceneNodeAnimatorFactoryCount");
	}
	ISceneNodeAnimatorFactory* getSceneNodeAnimatorFactory(u32 index) override
	{
		return rec(line("getSceneNodeAnimatorFactory", index)), nullptr;
	}
	const c8* getSceneNodeTypeName(ESceneNodeType type) override
	{
		return rec(line("getSceneNodeTypeName", type)), nullptr;
	}
	const c8* getAnimatorTypeName(ESceneNodeAnimatorType type) override
	{
		return rec(line("getAnimatorTypeName", type)), nullptr;
	}
	ISceneNode* addSceneNode(const char* typeName, ISceneNode* parent) override
	{
		return rec(line("addSceneNode", typeName, parent)), nullptr;
	}
	ISceneNodeAnimator* createSceneNodeAnimator(const char* typeName, ISceneNode* target) override
	{
		return rec(line("createSceneNodeAnimator", typeName, target)), nullptr;
	}
	ISceneManager* createNewSceneManager(bool cloneContent) override
	{
		return rec(line("createNewSceneManager", cloneContent)), nullptr;
	}
	IMeshWriter* createMeshWriter(u32 typeCode) override { return rec(line("createMeshWriter", typeCode)), nullptr; }
	void setAmbientLight(const video::SColorf& color) override { rec(line("setAmbientLight", color)); }
	// The method returns a reference, so it answers with a member that lives as long as the
	// manager. A color created inside the function would be destroyed on return and leave the
	// caller with a dangling reference.
	const video::SColorf& getAmbientLight() const override
	{
		rec("getAmbientLight");
		return Ambient;
	}
	void setLightManager(ILightManager* manager) override { rec(line("setLightManager", manager)); }
	const IGeometryCreator* getGeometryCreator() override { return rec("getGeometryCreator"), nullptr; }
	bool isCulled(const ISceneNode* node) const override { return rec(line("isCulled", node)); }
	void addExternalSceneLoader(ISceneLoader* loader) override { rec(line("addExternalSceneLoader", loader)); }
	u32 getSceneLoaderCount() const override { return rec("getSceneLoaderCount"); }
	ISceneLoader* getSceneLoader(u32 index) const override { return rec(line("getSceneLoader", index)), nullptr; }
	// The saveScene overloads are told apart by the target: ByPath, ByFile and ByWriter. The
	// serializer comes before the node in each of them, and the writer form adds the current path
	// in second place. The bool answer is the value that rec returns.
	bool saveScene(const io::path& filename, ISceneUserDataSerializer* serializer, ISceneNode* node) override
	{
		return rec(line("saveSceneByPath", filename, serializer, node));
	}
	bool saveScene(io::IWriteFile* file, ISceneUserDataSerializer* serializer, ISceneNode* node) override
	{
		return rec(line("saveSceneByFile", file, serializer, node));
	}
	bool saveScene(io::IXMLWriter* writer, const io::path& currentPath, ISceneUserDataSerializer* serializer,
		ISceneNode* node) override
	{
		return rec(line("saveSceneByWriter", writer, currentPath, serializer, node));
	}
	// Loading follows the same pattern as saving, with separate labels for path and file. The last
	// argument is the root node of the load.
	bool loadScene(const io::path& filename, ISceneUserDataSerializer* serializer, ISceneNode* rootNode) override
	{
		return rec(line("loadSceneByPath", filename, serializer, rootNode));
	}
	bool loadScene(io::IReadFile* file, ISceneUserDataSerializer* serializer, ISceneNode* rootNode) override
	{
		return rec(line("loadSceneByFile", file, serializer, rootNode));
	}
	ISceneCollisionManager* getSceneCollisionManager() override { return rec("getSceneCollisionManager"), nullptr; }
	// The label names the overload in brackets. The table expects
	// SceneManagerCreateTriangleSelector to record the animatedNode form, so a call that landed
	// here would show up as a different name.
	ITriangleSelector* createTriangleSelector(IMesh* mesh, ISceneNode* node) override
	{
		return rec(line("createTriangleSelector(mesh)", mesh, node)), nullptr;
	}
	ITriangleSelector* createTriangleSelector(IAnimatedMeshSceneNode* node) override
	{
		return rec(line("createTriangleSelector(animatedNode)", node)), nullptr;
	}
	ITriangleSelector* createTriangleSelectorFromBoundingBox(ISceneNode* node) override
	{
		return rec(line("createTriangleSelectorFromBoundingBox", node)), nullptr;
	}
	ITriangleSelector* createOctreeTriangleSelector(IMesh* mesh, ISceneNode* node, s32 minimalPolysPerNode) override
	{
		return rec(line("createOctreeTriangleSelector", mesh, node, minimalPolysPerNode)), nullptr;
	}
	IMetaTriangleSelector* createMetaTriangleSelector() override { return rec("createMetaTriangleSelector"), nullptr; }
	// Three vectors of one type stand together: ellipsoid radius, gravity and ellipsoid
	// translation. Any exchange among them compiles, so the record keeps them in declared order,
	// with the sliding value last.
	ISceneNodeAnimatorCollisionResponse* createCollisionResponseAnimator(ITriangleSelector* world,
		ISceneNode* sceneNode, const core::vector3df& ellipsoidRadius, const core::vector3df& gravityPerSecond,
		const core::vector3df& ellipsoidTranslation, f32 slidingValue) override
	{
		return rec(line("createCollisionResponseAnimator", world, sceneNode, ellipsoidRadius, gravityPerSecond,
				   ellipsoidTranslation, slidingValue)),
			   nullptr;
	}

private:
	// Backs the reference returned by getAmbientLight. setAmbientLight records its argument
	// without storing it here, so the member keeps its default value throughout the test.
	video::SColorf Ambient;
};

TEST(CapiMapping, SceneManager)
{
	// The manager is created on the heap because its lifetime is ended through the C interface:
	// SceneManagerDrop at the end of the test releases it, and there is no delete.
	auto* manager = new RecordingSceneManager;
	// The object goes in twice, once as the recorder and once as the ISceneManager that the
	// exports work on. Each row pairs an export with the label it must record. Three rows add the
	// expected argument text, because there the export builds an engine array rather than passing
	// its arguments straight through. A new export in this family needs a row here and, if it
	// reaches a new method, an override above.
	qel::capi::probe::checkFamily("SceneManager", *manager, static_cast<ISceneManager*>(manager),
		{
			{"SceneManagerGetMeshFromPath", {"getMeshFromPath"}},
			{"SceneManagerGetMeshFromFile", {"getMeshFromFile"}},
			{"SceneManagerGetMeshCache", {"getMeshCache"}},
			{"SceneManagerGetVideoDriver", {"getVideoDriver"}},
			{"SceneManagerGetGUIEnvironment", {"getGUIEnvironment"}},
			{"SceneManagerGetFileSystem", {"getFileSystem"}},
			{"SceneManagerAddVolumeLightSceneNode", {"addVolumeLightSceneNode"}},
			{"SceneManagerAddCubeSceneNode", {"addCubeSceneNode"}},
			{"SceneManagerAddSphereSceneNode", {"addSphereSceneNode"}},
			{"SceneManagerAddAnimatedMeshSceneNode", {"addAnimatedMeshSceneNode"}},
			{"SceneManagerAddMeshSceneNode", {"addMeshSceneNode"}},
			{"SceneManagerAddWaterSurfaceSceneNode", {"addWaterSurfaceSceneNode"}},
			{"SceneManagerAddOctreeSceneNodeAnimated", {"addOctreeSceneNodeAnimated"}},
			{"SceneManagerAddOctreeSceneNode", {"addOctreeSceneNode"}},
			{"SceneManagerAddCameraSceneNode", {"addCameraSceneNode"}},
			{"SceneManagerAddCameraSceneNodeMaya", {"addCameraSceneNodeMaya"}},
			{"SceneManagerAddCameraSceneNodeFPS", {"addCameraSceneNodeFPS"}},
			{"SceneManagerAddLightSceneNode", {"addLightSceneNode"}},
			{"SceneManagerAddBillboardSceneNode", {"addBillboardSceneNode"}},
			{"SceneManagerAddSkyBoxSceneNode", {"addSkyBoxSceneNode"}},
			{"SceneManagerAddSkyDomeSceneNode", {"addSkyDomeSceneNode"}},
			{"SceneManagerAddParticleSystemSceneNode", {"addParticleSystemSceneNode"}},
			{"SceneManagerAddTerrainSceneNodeByPath", {"addTerrainSceneNodeByPath"}},
			{"SceneManagerAddTerrainSceneNodeByFile", {"addTerrainSceneNodeByFile"}},
			{"SceneManagerAddQuake3SceneNode", {"addQuake3SceneNode"}},
			{"SceneManagerAddEmptySceneNode", {"addEmptySceneNode"}},
			{"SceneManagerAddDummyTransformationSceneNode", {"addDummyTransformationSceneNode"}},
			{"SceneManagerAddTextSceneNode", {"addTextSceneNode"}},
			{"SceneManagerAddBillboardTextSceneNode", {"addBillboardTextSceneNode"}},
			{"SceneManagerAddHillPlaneMesh", {"addHillPlaneMesh"}},
			{"SceneManagerAddTerrainMesh", {"addTerrainMesh"}},
			{"SceneManagerAddArrowMesh", {"addArrowMesh"}},
			{"SceneManagerAddSphereMesh", {"addSphereMesh"}},
			{"SceneManagerAddVolumeLightMesh", {"addVolumeLightMesh"}},
			{"SceneManagerGetRootSceneNode", {"getRootSceneNode"}},
			{"SceneManagerGetSceneNodeFromId", {"getSceneNodeFromId"}},
			{"SceneManagerGetSceneNodeFromName", {"getSceneNodeFromName"}},
			{"SceneManagerGetSceneNodeFromType", {"getSceneNodeFromType"}},
			// The nodes are collected into an array of the export's own, then copied.
			{"SceneManagerGetSceneNodesFromType", {"getSceneNodesFromType", "e0 null#u-2000 r3"}},
			{"SceneManagerGetActiveCamera", {"getActiveCamera"}},
			{"SceneManagerSetActiveCamera", {"setActiveCamera"}},
			{"SceneManagerSetShadowColor", {"setShadowColor"}},
			{"SceneManagerGetShadowColor", {"getShadowColor"}},
			{"SceneManagerRegisterNodeForRendering", {"registerNodeForRendering"}},
			{"SceneManagerDrawAll", {"drawAll"}},
			{"SceneManagerCreateRotationAnimator", {"createRotationAnimator"}},
			{"SceneManagerCreateFlyCircleAnimator", {"createFlyCircleAnimator"}},
			{"SceneManagerCreateFlyStraightAnimator", {"createFlyStraightAnimator"}},
			// The host's arrays, wrapped with their counts.
			{"SceneManagerCreateTextureAnimator", {"createTextureAnimator", "r0#u1 i2 b1"}},
			{"SceneManagerCreateDeleteAnimator", {"createDeleteAnimator"}},
			{"SceneManagerCreateCollisionResponseAnimator", {"createCollisionResponseAnimator"}},
			{"SceneManagerCreateFollowSplineAnimator", {"createFollowSplineAnimator", "i0 r1#u2 f3 f4 b1 b0"}},
			{"SceneManagerCreateTriangleSelector", {"createTriangleSelector(animatedNode)"}},
			{"SceneManagerCreateTriangleSelectorFromBoundingBox", {"createTriangleSelectorFromBoundingBox"}},
			{"SceneManagerCreateOctreeTriangleSelector", {"createOctreeTriangleSelector"}},
			{"SceneManagerCreateMetaTriangleSelector", {"createMetaTriangleSelector"}},
			{"SceneManagerCreateTerrainTriangleSelector", {"createTerrainTriangleSelector"}},
			{"SceneManagerAddExternalMeshLoader", {"addExternalMeshLoader"}},
			{"SceneManagerGetMeshLoaderCount", {"getMeshLoaderCount"}},
			{"SceneManagerGetMeshLoader", {"getMeshLoader"}},
			{"SceneManagerAddExternalSceneLoader", {"addExternalSceneLoader"}},
			{"SceneManagerGetSceneLoaderCount", {"getSceneLoaderCount"}},
			{"SceneManagerGetSceneLoader", {"getSceneLoader"}},
			{"SceneManagerGetSceneCollisionManager", {"getSceneCollisionManager"}},
			{"SceneManagerGetMeshManipulator", {"getMeshManipulator"}},
			{"SceneManagerAddToDeletionQueue", {"addToDeletionQueue"}},
			{"SceneManagerPostEventFromUser", {"postEventFromUser"}},
			{"SceneManagerClear", {"clear"}},
			{"SceneManagerGetParameters", {"getParameters"}},
			{"SceneManagerGetSceneNodeRenderPass", {"getSceneNodeRenderPass"}},
			{"SceneManagerGetDefaultSceneNodeFactory", {"getDefaultSceneNodeFactory"}},
			{"SceneManagerRegisterSceneNodeFactory", {"registerSceneNodeFactory"}},
			{"SceneManagerGetRegisteredSceneNodeFactoryCount", {"getRegisteredSceneNodeFactoryCount"}},
			{"SceneManagerGetSceneNodeFactory", {"getSceneNodeFactory"}},
			{"SceneManagerGetDefaultSceneNodeAnimatorFactory", {"getDefaultSceneNodeAnimatorFactory"}},
			{"SceneManagerRegisterSceneNodeAnimatorFactory", {"registerSceneNodeAnimatorFactory"}},
			{"SceneManagerGetRegisteredSceneNodeAnimatorFactoryCount", {"getRegisteredSceneNodeAnimatorFactoryCount"}},
			{"SceneManagerGetSceneNodeAnimatorFactory", {"getSceneNodeAnimatorFactory"}},
			{"SceneManagerGetSceneNodeTypeName", {"getSceneNodeTypeName"}},
			{"SceneManagerGetAnimatorTypeName", {"getAnimatorTypeName"}},
			{"SceneManagerAddSceneNode", {"addSceneNode"}},
			{"SceneManagerCreateSceneNodeAnimator", {"createSceneNodeAnimator"}},
			{"SceneManagerCreateNewSceneManager", {"createNewSceneManager"}},
			{"SceneManagerSaveSceneByPath", {"saveSceneByPath"}},
			{"SceneManagerSaveSceneByFile", {"saveSceneByFile"}},
			{"SceneManagerLoadSceneByPath", {"loadSceneByPath"}},
			{"SceneManagerLoadSceneByFile", {"loadSceneByFile"}},
			{"SceneManagerCreateMeshWriter", {"createMeshWriter"}},
			{"SceneManagerCreateSkinnedMesh", {"createSkinnedMesh"}},
			{"SceneManagerSetAmbientLight", {"setAmbientLight"}},
			{"SceneManagerGetAmbientLight", {"getAmbientLight"}},
			{"SceneManagerSetLightManager", {"setLightManager"}},
			{"SceneManagerGetGeometryCreator", {"getGeometryCreator"}},
			{"SceneManagerIsCulled", {"isCulled"}},
		});
	// The static_cast must come before the reinterpret_cast. The class has two bases, and a
	// pointer to the whole object need not equal the pointer to its ISceneManager part. The
	// static_cast makes that adjustment, while reinterpret_cast keeps the address as it is.
	QelSceneManager* handle = reinterpret_cast<QelSceneManager*>(static_cast<ISceneManager*>(manager));
	// Drop takes the address of the handle and answers true when the last reference goes. Besides
	// freeing the manager, the check therefore shows that none of the probe calls left an extra
	// reference on it. The manager must not be used after this line.
	EXPECT_TRUE(SceneManagerDrop(&handle));
}

} // end namespace
