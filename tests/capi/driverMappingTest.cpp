// The Driver family's mapping: every export's probe call made on a recording driver.
#include "nullSceneFixture.h"
#include "mappingCheck.h"
#include "video/IVideoDriver.h"
#include "video/SMaterialOverride.h"

#include <gtest/gtest.h>

namespace
{

using namespace qel;
using namespace qel::video;
using qel::capi::probe::line;

//! Records every operation with its arguments; results are harmless values. The attribute set
//! it hands out belongs to a real driver, as no other implementation is public.
class RecordingDriver : public IVideoDriver, public qel::capi::probe::Recording
{
public:
	// Keeps only a reference to the attribute set, so the driver that owns the set must stay alive
	// for as long as getDriverAttributes can be called on this object.
	explicit RecordingDriver(const io::IAttributes& attributes) : Attributes(attributes) {}

	bool beginScene(bool backBuffer, bool zBuffer, SColor color, const SDriverWindowData& videoData,
		core::rect<s32>* sourceRect) override
	{
		// The arguments go to line in the order of the signature. A wrapper that swapped the two
		// flags would still compile, and only the order and values in the recorded text can show
		// it.
		return rec(line("beginScene", backBuffer, zBuffer, color, videoData, sourceRect));
	}
	// The result of rec converts to the bool, u32 and s32 results used in this class, so such
	// operations simply return it. Operations that return pointers, enums, strings or references
	// need a separate value after the recording.
	bool endScene() override { return rec("endScene"); }
	bool queryFeature(DriverFeature feature) const override { return rec(line("queryFeature", feature)); }
	void disableFeature(DriverFeature feature, bool flag) override { rec(line("disableFeature", feature, flag)); }
	// A reference result needs an object that outlives the call, so the operation is recorded
	// first and the set given to the constructor is handed back.
	const io::IAttributes& getDriverAttributes() const override
	{
		rec("getDriverAttributes");
		return Attributes;
	}
	bool checkDriverReset() override { return rec("checkDriverReset"); }
	void setTransform(TransformState state, const core::matrix4& mat) override { rec(line("setTransform", state, mat)); }
	// The state appears only in the record: every state gets the same Matrix, and setTransform
	// does not store into it. A matrix that was set can therefore not be read back here.
	const core::matrix4& getTransform(TransformState state) const override
	{
		rec(line("getTransform", state));
		return Matrix;
	}
	u32 getImageLoaderCount() const override { return rec("getImageLoaderCount"); }
	// The comma operator evaluates rec first, drops its value and yields the null pointer.
	// Swapping the two operands would return the wrong value, so the recording has to stay on the
	// left.
	IImageLoader* getImageLoader(u32 n) override { return rec(line("getImageLoader", n)), nullptr; }
	u32 getImageWriterCount() const override { return rec("getImageWriterCount"); }
	IImageWriter* getImageWriter(u32 n) override { return rec(line("getImageWriter", n)), nullptr; }
	void setMaterial(const SMaterial& material) override { rec(line("setMaterial", material)); }
	// Path and file variants are separate operations with separate names. The recorded name thus
	// tells which one an export reached, even though both answer null.
	ITexture* getTextureFromPath(const io::path& filename) override { return rec(line("getTextureFromPath", filename)), nullptr; }
	ITexture* getTextureFromFile(io::IReadFile* file) override { return rec(line("getTextureFromFile", file)), nullptr; }
	ITexture* getTextureByIndex(u32 index) override { return rec(line("getTextureByIndex", index)), nullptr; }
	u32 getTextureCount() const override { return rec("getTextureCount"); }
	void renameTexture(ITexture* texture, const io::path& newName) override { rec(line("renameTexture", texture, newName)); }
	// Like the other operations here that create textures or images, this allocates nothing and
	// answers null, so the caller receives no object it would have to release.
	ITexture* addTextureBySize(const core::dimension2d<u32>& size, const io::path& name, ColorFormat format) override
	{
		return rec(line("addTextureBySize", size, name, format)), nullptr;
	}
	ITexture* addTextureFromImage(const io::path& name, IImage* image, void* mipmapData) override
	{
		return rec(line("addTextureFromImage", name, image, mipmapData)), nullptr;
	}
	ITexture* addRenderTargetTexture(const core::dimension2d<u32>& size, const io::path& name, const ColorFormat format) override
	{
		return rec(line("addRenderTargetTexture", size, name, format)), nullptr;
	}
	void removeTexture(ITexture* texture) override { rec(line("removeTexture", texture)); }
	void removeAllTextures() override { rec("removeAllTextures"); }
	void removeHardwareBuffer(const scene::IMeshBuffer* mb) override { rec(line("removeHardwareBuffer", mb)); }
	void removeAllHardwareBuffers() override { rec("removeAllHardwareBuffers"); }
	void addOcclusionQuery(scene::ISceneNode* node, const scene::IMesh* mesh) override { rec(line("addOcclusionQuery", node, mesh)); }
	void removeOcclusionQuery(scene::ISceneNode* node) override { rec(line("removeOcclusionQuery", node)); }
	void removeAllOcclusionQueries() override { rec("removeAllOcclusionQueries"); }
	void runOcclusionQuery(scene::ISceneNode* node, bool visible) override { rec(line("runOcclusionQuery", node, visible)); }
	void runAllOcclusionQueries(bool visible) override { rec(line("runAllOcclusionQueries", visible)); }
	// The block flag is recorded and nothing waits, because no query is ever stored. For the same
	// reason getOcclusionQueryResult answers with the value of rec and not with a pixel count.
	void updateOcclusionQuery(scene::ISceneNode* node, bool block) override { rec(line("updateOcclusionQuery", node, block)); }
	void updateAllOcclusionQueries(bool block) override { rec(line("updateAllOcclusionQueries", block)); }
	u32 getOcclusionQueryResult(scene::ISceneNode* node) const override { return rec(line("getOcclusionQueryResult", node)); }
	// Const operations are recorded as well, so rec must stay callable on a const object. The
	// texture is left unchanged; colour and flag only reach the record.
	void makeColorKeyTexture(ITexture* texture, SColor color, bool zeroTexels) const override
	{
		rec(line("makeColorKeyTexture", texture, color, zeroTexels));
	}
	void makeColorKeyTextureByPosition(ITexture* texture, core::vector2d<s32> pos, bool zeroTexels) const override
	{
		rec(line("makeColorKeyTextureByPosition", texture, pos, zeroTexels));
	}
	void makeNormalMapTexture(ITexture* texture, f32 amplitude) const override { rec(line("makeNormalMapTexture", texture, amplitude)); }
	bool setRenderTarget(ITexture* texture, bool clearBackBuffer, bool clearZBuffer, SColor color) override
	{
		return rec(line("setRenderTarget", texture, clearBackBuffer, clearZBuffer, color));
	}
	bool setRenderTargetBuffer(RenderTargetKind target, bool clearTarget, bool clearZBuffer, SColor color) override
	{
		return rec(line("setRenderTargetBuffer", target, clearTarget, clearZBuffer, color));
	}
	// The export takes a pointer and a count, while this operation takes one array. Its row
	// expects "r0#u1 b0 b1 u4": elements from host argument 0, count from argument 1, then the two
	// flags and the colour from argument 4. The count is merged into the array's entry, so five
	// host arguments become four recorded ones.
	bool setRenderTargets(const core::array<IRenderTarget>& targets, bool clearBackBuffer, bool clearZBuffer, SColor color) override
	{
		return rec(line("setRenderTargets", targets, clearBackBuffer, clearZBuffer, color));
	}
	// The area is recorded but not copied into ViewPort, so getViewPort keeps answering with the
	// default rectangle whatever was set before.
	void setViewPort(const core::rect<s32>& area) override { rec(line("setViewPort", area)); }
	const core::rect<s32>& getViewPort() const override
	{
		rec("getViewPort");
		return ViewPort;
	}
	// Eight rows of the table end here: the plain export, its 2D form and the six indexed-triangle
	// helpers. Vertices and indices are untyped pointers that this method never reads, so the
	// vertex, primitive and index types in the record are what distinguishes the helpers from one
	// another.
	void drawVertexPrimitiveList(const void* vertices, u32 vertexCount, const void* indexList, u32 primCount,
		E_VERTEX_TYPE vType, PrimitiveType pType, E_INDEX_TYPE iType) override
	{
		rec(line("drawVertexPrimitiveList", vertices, vertexCount, indexList, primCount, vType, pType, iType));
	}
	// Recorded under its own name and not forwarded to the 3D operation. If the 2D export were
	// changed to call this method, the record would begin with a different name and its row would
	// no longer match.
	void draw2DVertexPrimitiveList(const void* vertices, u32 vertexCount, const void* indexList, u32 primCount,
		E_VERTEX_TYPE vType, PrimitiveType pType, E_INDEX_TYPE iType) override
	{
		rec(line("draw2DVertexPrimitiveList", vertices, vertexCount, indexList, primCount, vType, pType, iType));
	}
	void draw3DLine(const core::vector3df& start, const core::vector3df& end, SColor color) override
	{
		rec(line("draw3DLine", start, end, color));
	}
	void draw3DTriangle(const core::triangle3df& triangle, SColor color) override { rec(line("draw3DTriangle", triangle, color)); }
	void draw3DBox(const core::aabbox3d<f32>& box, SColor color) override { rec(line("draw3DBox", box, color)); }
	void draw2DImage(const ITexture* texture, const core::vector2d<s32>& destPos) override { rec(line("draw2DImage", texture, destPos)); }
	void draw2DImageColor(const ITexture* texture, const core::vector2d<s32>& destPos, const core::rect<s32>& sourceRect,
		const core::rect<s32>* clipRect, SColor color, bool useAlpha) override
	{
		rec(line("draw2DImageColor", texture, destPos, sourceRect, clipRect, color, useAlpha));
	}
	void draw2DImageColors(const ITexture* texture, const core::rect<s32>& destRect, const core::rect<s32>& sourceRect,
		const core::rect<s32>* clipRect, const SColor* const colors, bool useAlpha) override
	{
		rec(line("draw2DImageColors", texture, destRect, sourceRect, clipRect, colors, useAlpha));
	}
	// Two host arrays arrive here, each with its count folded in. The row "r0 r1 r2#u3 r4#u5 i6 r7
	// u8 b1" reads as texture 0, position 1, rectangles 2 with count 3, indices 4 with count 5,
	// kerning 6, clip 7, colour 8 and the flag. Crossed counts would show as r2#u5.
	void draw2DImageBatchRow(const ITexture* texture, const core::vector2d<s32>& pos,
		const core::array<core::rect<s32> >& sourceRects, const core::array<s32>& indices, s32 kerningWidth,
		const core::rect<s32>* clipRect, SColor color, bool useAlpha) override
	{
		rec(line("draw2DImageBatchRow", texture, pos, sourceRects, indices, kerningWidth, clipRect, color, useAlpha));
	}
	// Positions and rectangles carry separate counts, 2 and 4 in the row "r0 r1#u2 r3#u4 r5 u6
	// b1". An export that used one count for both arrays would therefore not match.
	void draw2DImageBatch(const ITexture* texture, const core::array<core::vector2d<s32> >& positions,
		const core::array<core::rect<s32> >& sourceRects, const core::rect<s32>* clipRect, SColor color, bool useAlpha) override
	{
		rec(line("draw2DImageBatch", texture, positions, sourceRects, clipRect, color, useAlpha));
	}
	// The colour comes before the rectangle here, whereas the gradient and outline forms take the
	// rectangle first. The record follows each signature, so keep the argument order of line in
	// step with the parameters.
	void draw2DRectangle(SColor color, const core::rect<s32>& pos, const core::rect<s32>* clip) override
	{
		rec(line("draw2DRectangle", color, pos, clip));
	}
	// The four corner colours share one type, so the compiler cannot notice an exchange. They are
	// recorded as upper left, upper right, lower left, lower right; drawStencilShadow uses the
	// same order.
	void draw2DRectangleGradient(const core::rect<s32>& pos, SColor leftUp, SColor rightUp, SColor leftDown,
		SColor rightDown, const core::rect<s32>* clip) override
	{
		rec(line("draw2DRectangleGradient", pos, leftUp, rightUp, leftDown, rightDown, clip));
	}
	void draw2DRectangleOutline(const core::recti& pos, SColor color) override { rec(line("draw2DRectangleOutline", pos, color)); }
	void draw2DLine(const core::vector2d<s32>& start, const core::vector2d<s32>& end, SColor color) override
	{
		rec(line("draw2DLine", start, end, color));
	}
	void drawPixel(u32 x, u32 y, const SColor& color) override { rec(line("drawPixel", x, y, color)); }
	void draw2DPolygon(core::vector2d<s32> center, f32 radius, SColor color, s32 vertexCount) override
	{
		rec(line("draw2DPolygon", center, radius, color, vertexCount));
	}
	// The row "r0#u1 b0 u3" shows how flags are numbered: pointer 0 and count 1 form the array,
	// the flag is host argument 2 and the debug mask is argument 3. In the rows with spelled-out
	// arguments a flag's digit is 0 at an even position and 1 at an odd one, so it is a value and
	// not an index.
	void drawStencilShadowVolume(const core::array<core::vector3df>& triangles, bool zfail, u32 debugDataVisible) override
	{
		rec(line("drawStencilShadowVolume", triangles, zfail, debugDataVisible));
	}
	void drawStencilShadow(bool clearStencilBuffer, SColor leftUp, SColor rightUp, SColor leftDown, SColor rightDown) override
	{
		rec(line("drawStencilShadow", clearStencilBuffer, leftUp, rightUp, leftDown, rightDown));
	}
	void drawMeshBuffer(const scene::IMeshBuffer* mb) override { rec(line("drawMeshBuffer", mb)); }
	void drawMeshBufferNormals(const scene::IMeshBuffer* mb, f32 length, SColor color) override
	{
		rec(line("drawMeshBufferNormals", mb, length, color));
	}
	// Start, end and density are all f32 and the two flags are both bool, so a mix-up between
	// neighbours compiles silently. Only their order in the record reveals it.
	void setFog(SColor color, FogType fogType, f32 start, f32 end, f32 density, bool pixelFog, bool rangeFog) override
	{
		rec(line("setFog", color, fogType, start, end, density, pixelFog, rangeFog));
	}
	void getFog(SColor& color, FogType& fogType, f32& start, f32& end, f32& density, bool& pixelFog, bool& rangeFog) override
	{
		// Takes the addresses of the output parameters, so the record tells which variable each
		// one is bound to and does not depend on what the variables hold. Nothing is written
		// through them, and the caller's values stay as they were.
		rec(line("getFog", &color, &fogType, &start, &end, &density, &pixelFog, &rangeFog));
	}
	// The enum cannot come from rec, so a fixed format follows the comma. It is not derived from
	// any earlier call.
	ColorFormat getColorFormat() const override { return rec("getColorFormat"), A8R8G8B8; }
	// Shares Size with getCurrentRenderTargetSize and getMaxTextureSize. The three results are
	// equal, so only the recorded name can prove which of them an export called.
	const core::dimension2d<u32>& getScreenSize() const override
	{
		rec("getScreenSize");
		return Size;
	}
	const core::dimension2d<u32>& getCurrentRenderTargetSize() const override
	{
		rec("getCurrentRenderTargetSize");
		return Size;
	}
	s32 getFPS() const override { return rec("getFPS"); }
	u32 getPrimitiveCountDrawn(u32 mode) const override { return rec(line("getPrimitiveCountDrawn", mode)); }
	void deleteAllDynamicLights() override { rec("deleteAllDynamicLights"); }
	s32 addDynamicLight(const SLight& light) override { return rec(line("addDynamicLight", light)); }
	u32 getMaximalDynamicLightAmount() const override { return rec("getMaximalDynamicLightAmount"); }
	u32 getDynamicLightCount() const override { return rec("getDynamicLightCount"); }
	// The index is recorded but not checked against a range, and the same Light is returned for
	// each one. Lights passed to addDynamicLight are not kept.
	const SLight& getDynamicLight(u32 idx) const override
	{
		rec(line("getDynamicLight", idx));
		return Light;
	}
	void turnLightOn(s32 lightIndex, bool turnOn) override { rec(line("turnLightOn", lightIndex, turnOn)); }
	// The literal has static storage, so the returned pointer stays valid after the call and even
	// after the driver is gone.
	const wchar_t* getName() const override { return rec("getName"), L"recording"; }
	void addExternalImageLoader(IImageLoader* loader) override { rec(line("addExternalImageLoader", loader)); }
	void addExternalImageWriter(IImageWriter* writer) override { rec(line("addExternalImageWriter", writer)); }
	u32 getMaximalPrimitiveCount() const override { return rec("getMaximalPrimitiveCount"); }
	void setTextureCreationFlag(TextureCreationFlag flag, bool enabled) override { rec(line("setTextureCreationFlag", flag, enabled)); }
	// Answers with the value of rec, not with a flag stored earlier: setTextureCreationFlag keeps
	// no state, so setting and then reading a flag proves nothing here.
	bool getTextureCreationFlag(TextureCreationFlag flag) const override { return rec(line("getTextureCreationFlag", flag)); }
	IImage* createImageFromPath(const io::path& filename) override { return rec(line("createImageFromPath", filename)), nullptr; }
	IImage* createImageFromFile(io::IReadFile* file) override { return rec(line("createImageFromFile", file)), nullptr; }
	bool writeImageToPath(IImage* image, const io::path& filename, u32 param) override
	{
		return rec(line("writeImageToPath", image, filename, param));
	}
	bool writeImageToFile(IImage* image, io::IWriteFile* file, u32 param) override
	{
		return rec(line("writeImageToFile", image, file, param));
	}
	// The two ownership flags are recorded but not acted on. The data is neither adopted nor
	// freed, so it remains the caller's in each case.
	IImage* createImageFromData(ColorFormat format, const core::dimension2d<u32>& size, void* data, bool own,
		bool deleteMemory) override
	{
		return rec(line("createImageFromData", format, size, data, own, deleteMemory)), nullptr;
	}
	IImage* createImage(ColorFormat format, const core::dimension2d<u32>& size) override
	{
		return rec(line("createImage", format, size)), nullptr;
	}
	IImage* createImageConverted(ColorFormat format, IImage* imageToCopy) override
	{
		return rec(line("createImageConverted", format, imageToCopy)), nullptr;
	}
	IImage* createImageFromRegion(IImage* imageToCopy, const core::vector2d<s32>& pos, const core::dimension2d<u32>& size) override
	{
		return rec(line("createImageFromRegion", imageToCopy, pos, size)), nullptr;
	}
	IImage* createImageFromTexture(ITexture* texture, const core::vector2d<s32>& pos, const core::dimension2d<u32>& size) override
	{
		return rec(line("createImageFromTexture", texture, pos, size)), nullptr;
	}
	void onResize(const core::dimension2d<u32>& size) override { rec(line("onResize", size)); }
	// The renderer is not stored and the result is the value of rec, not a usable material index.
	// The renderer count and lookup below are likewise unaffected by this call.
	s32 addMaterialRenderer(IMaterialRenderer* renderer, const c8* name) override
	{
		return rec(line("addMaterialRenderer", renderer, name));
	}
	IMaterialRenderer* getMaterialRenderer(u32 idx) override { return rec(line("getMaterialRenderer", idx)), nullptr; }
	u32 getMaterialRendererCount() const override { return rec("getMaterialRendererCount"); }
	const c8* getMaterialRendererName(u32 idx) const override { return rec(line("getMaterialRendererName", idx)), "name"; }
	void setMaterialRendererName(s32 idx, const c8* name) override { rec(line("setMaterialRendererName", idx, name)); }
	io::IAttributes* createAttributesFromMaterial(const SMaterial& material, io::SAttributeReadWriteOptions* options) override
	{
		return rec(line("createAttributesFromMaterial", material, options)), nullptr;
	}
	// The material is an output parameter but is only recorded, and no attribute is copied into
	// it.
	void fillMaterialStructureFromAttributes(SMaterial& outMaterial, io::IAttributes* attributes) override
	{
		rec(line("fillMaterialStructureFromAttributes", outMaterial, attributes));
	}
	const SDriverWindowData& getExposedVideoData() override
	{
		rec("getExposedVideoData");
		return WindowData;
	}
	EDriverType getDriverType() const override { return rec("getDriverType"), DRIVER_NULL; }
	IGPUProgrammingServices* getGPUProgrammingServices() override { return rec("getGPUProgrammingServices"), nullptr; }
	scene::IMeshManipulator* getMeshManipulator() override { return rec("getMeshManipulator"), nullptr; }
	void clearZBuffer() override { rec("clearZBuffer"); }
	IImage* createScreenShot(ColorFormat format, RenderTargetKind target) override
	{
		return rec(line("createScreenShot", format, target)), nullptr;
	}
	ITexture* findTexture(const io::path& filename) override { return rec(line("findTexture", filename)), nullptr; }
	bool setClipPlane(u32 index, const core::plane3df& plane, bool enable) override
	{
		return rec(line("setClipPlane", index, plane, enable));
	}
	void enableClipPlane(u32 index, bool enable) override { rec(line("enableClipPlane", index, enable)); }
	void setMinHardwareBufferVertexCount(u32 count) override { rec(line("setMinHardwareBufferVertexCount", count)); }
	// Hands out a mutable reference to a member, so changes made by a caller persist until this
	// driver is destroyed. getMaterial2D works the same way with its own member.
	SMaterialOverride& getOverrideMaterial() override
	{
		rec("getOverrideMaterial");
		return Override;
	}
	SMaterial& getMaterial2D() override
	{
		rec("getMaterial2D");
		return Material;
	}
	void enableMaterial2D(bool enable) override { rec(line("enableMaterial2D", enable)); }
	// The literal after the comma is converted to a stringc for the return, so the caller receives
	// its own string object.
	core::stringc getVendorInfo() override { return rec("getVendorInfo"), "vendor"; }
	void setAmbientLight(const SColorf& color) override { rec(line("setAmbientLight", color)); }
	void setAllowZWriteOnTransparent(bool flag) override { rec(line("setAllowZWriteOnTransparent", flag)); }
	core::dimension2du getMaxTextureSize() const override { return rec("getMaxTextureSize"), Size; }
	// No pixels are converted: the destination memory is untouched. Source and destination each
	// have a pointer and a format, and the recorded order keeps the two pairs apart.
	void convertColor(const void* sP, ColorFormat sF, s32 sN, void* dP, ColorFormat dF) const override
	{
		rec(line("convertColor", sP, sF, sN, dP, dF));
	}

private:
	// Not owned. It refers into the driver of the test's device, so that device has to be dropped
	// after the last probe call.
	const io::IAttributes& Attributes;
	// This and the members below exist so that operations returning references have an object to
	// refer to after they return. The setters do not write to them.
	core::matrix4 Matrix;
	core::rect<s32> ViewPort;
	core::dimension2du Size;
	SLight Light;
	SDriverWindowData WindowData;
	SMaterialOverride Override;
	SMaterial Material;
};

// Creates a real headless device for its attribute set, puts a recording driver in front of it,
// and has checkFamily compare each export with the operation listed in its row. The real driver is
// not the one being probed; it only lends its attributes.
TEST(CapiMapping, Driver)
{
	QelDevice* device = headlessNullDevice();
	// The fatal form leaves the test at once, so that the next statement does not ask a null
	// device for its driver.
	ASSERT_NE(device, nullptr);
	// The interface returns the driver as a handle, and reinterpret_cast changes the type without
	// adjusting the address. It therefore relies on the handle being exactly the address of the
	// IVideoDriver object.
	RecordingDriver driver(reinterpret_cast<IVideoDriver*>(DeviceGetVideoDriver(device))->getDriverAttributes());
	// RecordingDriver has two bases, so the cast selects the IVideoDriver part, whose address need
	// not equal that of the whole object. Each row names an export, then the operation it must
	// reach, optionally followed by the exact argument text. That text is spelled out where
	// arguments are merged, as with arrays, or supplied by the export itself, as with the helpers'
	// enums e0 e6 e0. A new export needs a row with the name that its override passes to rec.
	qel::capi::probe::checkFamily("Driver", driver, static_cast<IVideoDriver*>(&driver),
		{
			{"DriverBeginScene", {"beginScene"}},
			{"DriverEndScene", {"endScene"}},
			{"DriverQueryFeature", {"queryFeature"}},
			{"DriverDisableFeature", {"disableFeature"}},
			{"DriverGetDriverAttributes", {"getDriverAttributes"}},
			{"DriverCheckDriverReset", {"checkDriverReset"}},
			{"DriverSetTransform", {"setTransform"}},
			{"DriverGetTransform", {"getTransform"}},
			{"DriverGetImageLoaderCount", {"getImageLoaderCount"}},
			{"DriverGetImageLoader", {"getImageLoader"}},
			{"DriverGetImageWriterCount", {"getImageWriterCount"}},
			{"DriverGetImageWriter", {"getImageWriter"}},
			{"DriverSetMaterial", {"setMaterial"}},
			{"DriverGetTextureFromPath", {"getTextureFromPath"}},
			{"DriverGetTextureFromFile", {"getTextureFromFile"}},
			{"DriverGetTextureByIndex", {"getTextureByIndex"}},
			{"DriverGetTextureCount", {"getTextureCount"}},
			{"DriverRenameTexture", {"renameTexture"}},
			{"DriverAddTextureBySize", {"addTextureBySize"}},
			{"DriverAddTextureFromImage", {"addTextureFromImage"}},
			{"DriverAddRenderTargetTexture", {"addRenderTargetTexture"}},
			{"DriverRemoveTexture", {"removeTexture"}},
			{"DriverRemoveAllTextures", {"removeAllTextures"}},
			{"DriverRemoveHardwareBuffer", {"removeHardwareBuffer"}},
			{"DriverRemoveAllHardwareBuffers", {"removeAllHardwareBuffers"}},
			{"DriverAddOcclusionQuery", {"addOcclusionQuery"}},
			{"DriverRemoveOcclusionQuery", {"removeOcclusionQuery"}},
			{"DriverRemoveAllOcclusionQueries", {"removeAllOcclusionQueries"}},
			{"DriverRunOcclusionQuery", {"runOcclusionQuery"}},
			{"DriverRunAllOcclusionQueries", {"runAllOcclusionQueries"}},
			{"DriverUpdateOcclusionQuery", {"updateOcclusionQuery"}},
			{"DriverUpdateAllOcclusionQueries", {"updateAllOcclusionQueries"}},
			{"DriverGetOcclusionQueryResult", {"getOcclusionQueryResult"}},
			{"DriverMakeColorKeyTexture", {"makeColorKeyTexture"}},
			{"DriverMakeColorKeyTextureByPosition", {"makeColorKeyTextureByPosition"}},
			{"DriverMakeNormalMapTexture", {"makeNormalMapTexture"}},
			{"DriverSetRenderTarget", {"setRenderTarget"}},
			{"DriverSetRenderTargetBuffer", {"setRenderTargetBuffer"}},
			// The host's array, wrapped with its count.
			{"DriverSetRenderTargets", {"setRenderTargets", "r0#u1 b0 b1 u4"}},
			{"DriverSetViewPort", {"setViewPort"}},
			{"DriverGetViewPort", {"getViewPort"}},
			{"DriverDrawVertexPrimitiveList", {"drawVertexPrimitiveList"}},
			// The 2D form reaches the 3D operation.
			{"DriverDraw2DVertexPrimitiveList", {"drawVertexPrimitiveList"}},
			{"DriverDraw3DLine", {"draw3DLine"}},
			{"DriverDraw3DTriangle", {"draw3DTriangle"}},
			{"DriverDraw3DBox", {"draw3DBox"}},
			{"DriverDraw2DImage", {"draw2DImage"}},
			{"DriverDraw2DImageColor", {"draw2DImageColor"}},
			{"DriverDraw2DImageColors", {"draw2DImageColors"}},
			{"DriverDraw2DImageBatchRow", {"draw2DImageBatchRow", "r0 r1 r2#u3 r4#u5 i6 r7 u8 b1"}},
			{"DriverDraw2DImageBatch", {"draw2DImageBatch", "r0 r1#u2 r3#u4 r5 u6 b1"}},
			{"DriverDraw2DRectangle", {"draw2DRectangle"}},
			{"DriverDraw2DRectangleGradient", {"draw2DRectangleGradient"}},
			{"DriverDraw2DRectangleOutline", {"draw2DRectangleOutline"}},
			{"DriverDraw2DLine", {"draw2DLine"}},
			{"DriverDrawPixel", {"drawPixel"}},
			{"DriverDraw2DPolygon", {"draw2DPolygon"}},
			{"DriverDrawStencilShadowVolume", {"drawStencilShadowVolume", "r0#u1 b0 u3"}},
			{"DriverDrawStencilShadow", {"drawStencilShadow"}},
			{"DriverDrawMeshBuffer", {"drawMeshBuffer"}},
			{"DriverDrawMeshBufferNormals", {"drawMeshBufferNormals"}},
			{"DriverSetFog", {"setFog"}},
			{"DriverGetFog", {"getFog"}},
			{"DriverGetColorFormat", {"getColorFormat"}},
			{"DriverGetScreenSize", {"getScreenSize"}},
			{"DriverGetCurrentRenderTargetSize", {"getCurrentRenderTargetSize"}},
			{"DriverGetFPS", {"getFPS"}},
			{"DriverGetPrimitiveCountDrawn", {"getPrimitiveCountDrawn"}},
			{"DriverDeleteAllDynamicLights", {"deleteAllDynamicLights"}},
			{"DriverAddDynamicLight", {"addDynamicLight"}},
			{"DriverGetMaximalDynamicLightAmount", {"getMaximalDynamicLightAmount"}},
			{"DriverGetDynamicLightCount", {"getDynamicLightCount"}},
			{"DriverGetDynamicLight", {"getDynamicLight"}},
			{"DriverTurnLightOn", {"turnLightOn"}},
			{"DriverGetName", {"getName"}},
			{"DriverAddExternalImageLoader", {"addExternalImageLoader"}},
			{"DriverAddExternalImageWriter", {"addExternalImageWriter"}},
			{"DriverGetMaximalPrimitiveCount", {"getMaximalPrimitiveCount"}},
			{"DriverSetTextureCreationFlag", {"setTextureCreationFlag"}},
			{"DriverGetTextureCreationFlag", {"getTextureCreationFlag"}},
			{"DriverCreateImageFromPath", {"createImageFromPath"}},
			{"DriverCreateImageFromFile", {"createImageFromFile"}},
			{"DriverWriteImageToPath", {"writeImageToPath"}},
			{"DriverWriteImageToFile", {"writeImageToFile"}},
			{"DriverCreateImageFromData", {"createImageFromData"}},
			{"DriverCreateImage", {"createImage"}},
			{"DriverCreateImageFromTexture", {"createImageFromTexture"}},
			{"DriverAddMaterialRenderer", {"addMaterialRenderer"}},
			{"DriverGetMaterialRenderer", {"getMaterialRenderer"}},
			{"DriverGetMaterialRendererCount", {"getMaterialRendererCount"}},
			{"DriverGetMaterialRendererName", {"getMaterialRendererName"}},
			{"DriverSetMaterialRendererName", {"setMaterialRendererName"}},
			{"DriverCreateAttributesFromMaterial", {"createAttributesFromMaterial"}},
			{"DriverFillMaterialStructureFromAttributes", {"fillMaterialStructureFromAttributes"}},
			{"DriverGetExposedVideoData", {"getExposedVideoData"}},
			{"DriverGetDriverType", {"getDriverType"}},
			{"DriverGetGPUProgrammingServices", {"getGPUProgrammingServices"}},
			{"DriverGetMeshManipulator", {"getMeshManipulator"}},
			{"DriverClearZBuffer", {"clearZBuffer"}},
			{"DriverCreateScreenShot", {"createScreenShot"}},
			{"DriverFindTexture", {"findTexture"}},
			{"DriverSetClipPlane", {"setClipPlane"}},
			{"DriverEnableClipPlane", {"enableClipPlane"}},
			{"DriverSetMinHardwareBufferVertexCount", {"setMinHardwareBufferVertexCount"}},
			{"DriverGetOverrideMaterial", {"getOverrideMaterial"}},
			{"DriverGetMaterial2D", {"getMaterial2D"}},
			{"DriverGetVendorInfo", {"getVendorInfo"}},
			{"DriverSetAmbientLight", {"setAmbientLight"}},
			{"DriverSetAllowZWriteOnTransparent", {"setAllowZWriteOnTransparent"}},
			{"DriverGetMaxTextureSize", {"getMaxTextureSize"}},
			{"DriverConvertColor", {"convertColor"}},
			// The helpers name the vertex kind (0 standard, 1 two coordinates, 2 tangents), the
			// primitive kind (6 list, 5 fan) and 16-bit indices.
			{"DriverDrawIndexedTriangleList", {"drawVertexPrimitiveList", "r0 u1 r2 u3 e0 e6 e0"}},
			{"DriverDrawIndexedTriangle2TCoordsList", {"drawVertexPrimitiveList", "r0 u1 r2 u3 e1 e6 e0"}},
			{"DriverDrawIndexedTriangleTangentsList", {"drawVertexPrimitiveList", "r0 u1 r2 u3 e2 e6 e0"}},
			{"DriverDrawIndexedTriangleFan", {"drawVertexPrimitiveList", "r0 u1 r2 u3 e0 e5 e0"}},
			{"DriverDrawIndexedTriangle2TCoordsFan", {"drawVertexPrimitiveList", "r0 u1 r2 u3 e1 e5 e0"}},
			{"DriverDrawIndexedTriangleTangentsFan", {"drawVertexPrimitiveList", "r0 u1 r2 u3 e2 e5 e0"}},
		});
	// Must come after checkFamily, because the probe of DriverGetDriverAttributes returns a
	// reference into this device's driver. The recording driver is destroyed later, at the end of
	// the scope, but its destructor does not use that reference.
	EXPECT_TRUE(DeviceDrop(&device));
}

} // end namespace
