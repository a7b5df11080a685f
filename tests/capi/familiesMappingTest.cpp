// The mappings of the Device, Logger, Randomizer, OSOperator, VideoModeList, Image, ReadFile and
// AttributeExchangingObject families through recording objects, and the record families (SNamedPath, SViewFrustum) against the engine's own
// operations on the same record.
#include "mappingCheck.h"
#include "ILogger.h"
#include "IOSOperator.h"
#include "IRandomizer.h"
#include "QelvantaDevice.h"
#include "video/IVideoModeList.h"
#include "io/IAttributeExchangingObject.h"
#include "io/IReadFile.h"
#include "io/SNamedPath.h"
#include "scene/SViewFrustum.h"
#include "video/IImage.h"

#include <gtest/gtest.h>

namespace
{

using namespace qel;
using qel::capi::probe::checkFamily;
using qel::capi::probe::line;
using qel::capi::probe::Recording;

// Stands in for a logger: nothing is printed, and each override puts its name and arguments into
// the Recording base. The test then reads from that record which engine method an exported
// function reached.
class RecordingLogger : public qel::ILogger, public Recording
{
public:
	// The level returned is a constant, so a preceding setLogLevel does not change the answer.
	qel::ELogLevel getLogLevel() const override
	{
		rec("getLogLevel");
		return qel::LOG_WARNING;
	}
	void setLogLevel(qel::ELogLevel level) override { rec(line("setLogLevel", level)); }
	// The five overloads of log record the same method name. What separates them is the arguments
	// passed to line, in the order text, hint, level, with the hint left out where the overload
	// has none.
	void log(const qel::c8* text, qel::ELogLevel level) override { rec(line("log", text, level)); }
	void log(const qel::c8* text, const qel::c8* hint, qel::ELogLevel level) override
	{
		rec(line("log", text, hint, level));
	}
	void log(const qel::c8* text, const wchar_t* hint, qel::ELogLevel level) override
	{
		rec(line("log", text, hint, level));
	}
	void log(const wchar_t* text, const wchar_t* hint, qel::ELogLevel level) override
	{
		rec(line("log", text, hint, level));
	}
	void log(const wchar_t* text, qel::ELogLevel level) override { rec(line("log", text, level)); }
};

TEST(CapiMapping, Logger)
{
	RecordingLogger logger;
	// The same object goes in twice: as the Recording that collects the calls, and as the
	// interface pointer for the exported functions. Each row pairs an exported function's name
	// with the engine method expected in the record. The four log rows all expect the bare name
	// log, which is why the kinds are compared separately afterwards.
	checkFamily("Logger", logger, static_cast<qel::ILogger*>(&logger),
		{
			{"LoggerGetLogLevel", {"getLogLevel"}},
			{"LoggerSetLogLevel", {"setLogLevel"}},
			{"LoggerLog", {"log"}},
			{"LoggerLogHint", {"log"}},
			{"LoggerLogHintw", {"log"}},
			{"LoogerLogw", {"log"}},
		});
	// The kinds of the two texts tell the overloads apart: the wide text with the wide hint.
	EXPECT_STREQ(qel::capi::probe::findCall("LoggerLogHintw")->kinds, "wwe");
	// The letters follow the argument order text, hint, level. With s for both texts this export
	// is held to the narrow pair, so neither the wide overload nor the one that mixes a narrow
	// text with a wide hint would fit.
	EXPECT_STREQ(qel::capi::probe::findCall("LoggerLogHint")->kinds, "sse");
}

// A device without a window or driver behind it. Methods that return a pointer record the call and
// answer null, so a caller must not follow what it gets back. The bool questions hand on the
// result of rec, which therefore says nothing about a real window state.
class RecordingDevice : public QelvantaDevice, public Recording
{
public:
	bool run() override { return rec("run"); }
	void yield() override { rec("yield"); }
	void sleep(u32 timeMs, bool pauseTimer) override { rec(line("sleep", timeMs, pauseTimer)); }
	// The comma operator evaluates rec first, drops its result and returns the null pointer. The
	// other pointer getters here use the same form to record and answer in one statement.
	video::IVideoDriver* getVideoDriver() override { return rec("getVideoDriver"), nullptr; }
	io::IFileSystem* getFileSystem() override { return rec("getFileSystem"), nullptr; }
	gui::IGUIEnvironment* getGUIEnvironment() override { return rec("getGUIEnvironment"), nullptr; }
	scene::ISceneManager* getSceneManager() override { return rec("getSceneManager"), nullptr; }
	gui::ICursorControl* getCursorControl() override { return rec("getCursorControl"), nullptr; }
	ILogger* getLogger() override { return rec("getLogger"), nullptr; }
	video::IVideoModeList* getVideoModeList() override { return rec("getVideoModeList"), nullptr; }
	IOSOperator* getOSOperator() override { return rec("getOSOperator"), nullptr; }
	ITimer* getTimer() override { return rec("getTimer"), nullptr; }
	IRandomizer* getRandomizer() const override { return rec("getRandomizer"), nullptr; }
	void setRandomizer(IRandomizer* randomizer) override { rec(line("setRandomizer", randomizer)); }
	IRandomizer* createDefaultRandomizer() const override { return rec("createDefaultRandomizer"), nullptr; }
	void setWindowCaption(const wchar_t* text) override { rec(line("setWindowCaption", text)); }
	bool isWindowActive() const override { return rec("isWindowActive"); }
	bool isWindowFocused() const override { return rec("isWindowFocused"); }
	bool isWindowMinimized() const override { return rec("isWindowMinimized"); }
	bool isFullscreen() const override { return rec("isFullscreen"); }
	// The fixed format after the comma supplies a value of the enumeration, because a plain number
	// does not convert to one implicitly. The call itself is what gets tested; getType does the
	// same with DEVICE_CONSOLE.
	video::ColorFormat getColorFormat() const override { return rec("getColorFormat"), video::R5G6B5; }
	void closeDevice() override { rec("closeDevice"); }
	const c8* getVersion() const override { return rec("getVersion"), "recording"; }
	void setEventReceiver(IEventReceiver* receiver) override { rec(line("setEventReceiver", receiver)); }
	// This override records its name so that a wrong route shows up: the row for
	// DeviceGetEventReceiver expects an empty record, and a call arriving here would break it.
	IEventReceiver* getEventReceiver() override { return rec("getEventReceiver"), nullptr; }
	bool postEventFromUser(const SEvent& event) override { return rec(line("postEventFromUser", event)); }
	void setInputReceivingSceneManager(scene::ISceneManager* manager) override
	{
		rec(line("setInputReceivingSceneManager", manager));
	}
	void setResizable(bool resize) override { rec(line("setResizable", resize)); }
	void minimizeWindow() override { rec("minimizeWindow"); }
	void maximizeWindow() override { rec("maximizeWindow"); }
	void restoreWindow() override { rec("restoreWindow"); }
	// The list is passed to line as it came in and nothing is added to it, so the record shows the
	// state in which the caller handed it over.
	bool activateJoysticks(core::array<SJoystickInfo>& list) override { return rec(line("activateJoysticks", list)); }
	bool setGammaRamp(f32 red, f32 green, f32 blue, f32 brightness, f32 contrast) override
	{
		return rec(line("setGammaRamp", red, green, blue, brightness, contrast));
	}
	// The five references are outputs, so their addresses are recorded instead of their values,
	// which the caller need not have set. Nothing is written to them, so they keep whatever they
	// held before the call.
	bool getGammaRamp(f32& red, f32& green, f32& blue, f32& brightness, f32& contrast) override
	{
		return rec(line("getGammaRamp", &red, &green, &blue, &brightness, &contrast));
	}
	void clearSystemMessages() override { rec("clearSystemMessages"); }
	EDeviceType getType() const override { return rec("getType"), DEVICE_CONSOLE; }
};

// One object plays three services that the tests check one after the other. The three interfaces
// are separate base subobjects, while the calls from all of them land in the one shared Recording.
class RecordingServices : public IRandomizer, public IOSOperator, public video::IVideoModeList, public Recording
{
public:
	void reset(s32 value) override { rec(line("reset", value)); }
	s32 rand() const override { return rec("rand"); }
	f32 frand() const override { return rec("frand"); }
	s32 randMax() const override { return rec("randMax"); }

	// The result is a reference, so it has to name something that outlives the call. The Version
	// member does that; a string built in the return statement would be gone before the caller
	// could read it. getDesktopResolution uses Desktop in the same way.
	const core::stringc& getOperatingSystemVersion() const override { return rec("getOperatingSystemVersion"), Version; }
	void copyToClipboard(const c8* text) const override { rec(line("copyToClipboard", text)); }
	const c8* getTextFromClipboard() const override { return rec("getTextFromClipboard"), nullptr; }
	// The pointer goes to line and is not written through. The same holds for both pointers of
	// getSystemMemory, so the caller's variables stay as they were whatever the returned bool
	// says.
	bool getProcessorSpeedMHz(u32* mhz) const override { return rec(line("getProcessorSpeedMHz", mhz)); }
	bool getSystemMemory(u32* total, u32* available) const override
	{
		return rec(line("getSystemMemory", total, available));
	}

	s32 getVideoModeCount() const override { return rec("getVideoModeCount"); }
	core::dimension2du getVideoModeResolution(s32 modeNumber) const override
	{
		return rec(line("getVideoModeResolution", modeNumber)), core::dimension2du();
	}
	// Both overloads record the name getVideoModeResolution. The one above passes a single mode
	// number to line and this one passes two sizes, so the arguments tell which was reached.
	core::dimension2du getVideoModeResolution(const core::dimension2du& minSize, const core::dimension2du& maxSize) const override
	{
		return rec(line("getVideoModeResolution", minSize, maxSize)), core::dimension2du();
	}
	s32 getVideoModeDepth(s32 modeNumber) const override { return rec(line("getVideoModeDepth", modeNumber)); }
	const core::dimension2du& getDesktopResolution() const override { return rec("getDesktopResolution"), Desktop; }
	s32 getDesktopDepth() const override { return rec("getDesktopDepth"); }

private:
	core::stringc Version;
	core::dimension2du Desktop;
};

TEST(CapiMapping, DeviceAndItsServices)
{
	RecordingDevice device;
	// Most rows expect one method whose name follows that of the export, though DeviceClose has to
	// reach closeDevice. An empty string as the expected call means that the export must not reach
	// the device. A new virtual method of the device needs an override in RecordingDevice as well
	// as a row here, or its export goes unchecked.
	checkFamily("Device", device, static_cast<QelvantaDevice*>(&device),
		{
			{"DeviceRun", {"run"}},
			{"DeviceYield", {"yield"}},
			{"DeviceSleep", {"sleep"}},
			{"DeviceGetVideoDriver", {"getVideoDriver"}},
			{"DeviceGetFileSystem", {"getFileSystem"}},
			{"DeviceGetGUIEnvironment", {"getGUIEnvironment"}},
			{"DeviceGetSceneManager", {"getSceneManager"}},
			{"DeviceGetCursorControl", {"getCursorControl"}},
			{"DeviceGetLogger", {"getLogger"}},
			{"DeviceGetVideoModeList", {"getVideoModeList"}},
			{"DeviceGetOSOperator", {"getOSOperator"}},
			{"DeviceGetTimer", {"getTimer"}},
			{"DeviceGetRandomizer", {"getRandomizer"}},
			{"DeviceSetRandomizer", {"setRandomizer"}},
			{"DeviceCreateDefaultRandomizer", {"createDefaultRandomizer"}},
			{"DeviceSetWindowCaption", {"setWindowCaption"}},
			{"DeviceIsWindowActive", {"isWindowActive"}},
			{"DeviceIsWindowFocused", {"isWindowFocused"}},
			{"DeviceIsWindowMinimized", {"isWindowMinimized"}},
			{"DeviceIsFullscreen", {"isFullscreen"}},
			{"DeviceGetColorFormat", {"getColorFormat"}},
			{"DeviceClose", {"closeDevice"}},
			{"DeviceGetVersion", {"getVersion"}},
			// A null callback gives the device no receiver.
			{"DeviceSetEventReceiver", {"setEventReceiver"}},
			{"DevicePostEventFromUser", {"postEventFromUser"}},
			{"DeviceSetInputReceivingSceneManager", {"setInputReceivingSceneManager"}},
			{"DeviceSetResizable", {"setResizable"}},
			{"DeviceMinimizeWindow", {"minimizeWindow"}},
			{"DeviceMaximizeWindow", {"maximizeWindow"}},
			{"DeviceRestoreWindow", {"restoreWindow"}},
			// The device fills an empty list of the library's own, never the host's records.
			{"DeviceActivateJoysticks", {"activateJoysticks", "null#u-2000"}},
			{"DeviceSetGammaRamp", {"setGammaRamp"}},
			{"DeviceGetGammaRamp", {"getGammaRamp"}},
			{"DeviceClearSystemMessages", {"clearSystemMessages"}},
			{"DeviceGetType", {"getType"}},
			// The stored callback is answered without asking the device.
			{"DeviceGetEventReceiver", {""}},
		});

	// This one object serves the next three checks. Each static_cast selects a different base
	// subobject, and these may lie at different addresses. The cast has to match the family,
	// because an export that reinterprets its handle as the interface performs no such adjustment
	// itself.
	RecordingServices services;
	checkFamily("Randomizer", services, static_cast<IRandomizer*>(&services),
		{
			{"RandomizerReset", {"reset"}},
			{"RandomizerRand", {"rand"}},
			{"RandomizerFRand", {"frand"}},
			{"RandomizerRandMax", {"randMax"}},
		});
	checkFamily("OSOperator", services, static_cast<IOSOperator*>(&services),
		{
			{"OSOperatorGetOperatingSystemVersion", {"getOperatingSystemVersion"}},
			{"OSOperatorCopyToClipboard", {"copyToClipboard"}},
			{"OSOperatorGetTextFromClipboard", {"getTextFromClipboard"}},
			{"OSOperatorGetProcessorSpeedMHz", {"getProcessorSpeedMHz"}},
			{"OSOperatorGetSystemMemory", {"getSystemMemory"}},
		});
	// The two resolution exports expect the same method name, since the engine has two overloads
	// of it: one by mode number, one by smallest and largest size.
	checkFamily("VideoModeList", services, static_cast<video::IVideoModeList*>(&services),
		{
			{"VideoModeListGetVideoModeCount", {"getVideoModeCount"}},
			{"VideoModeListGetVideoModeResolutionByMode", {"getVideoModeResolution"}},
			{"VideoModeListGetVideoModeResolution", {"getVideoModeResolution"}},
			{"VideoModeListGetVideoModeDepth", {"getVideoModeDepth"}},
			{"VideoModeListGetDesktopResolution", {"getDesktopResolution"}},
			{"VideoModeListGetDesktopDepth", {"getDesktopDepth"}},
		});
}

// An image without pixels. The numeric getters return what rec gives them, so sizes, masks and
// pitch do not describe a consistent picture, and lock answers null, leaving no memory to read or
// write.
class RecordingImage : public video::IImage, public Recording
{
public:
	void* lock() override { return rec("lock"), nullptr; }
	void unlock() override { rec("unlock"); }
	// Size is a member because the method returns a reference. It is default constructed and
	// nothing here changes it.
	const core::dimension2d<u32>& getDimension() const override { return rec("getDimension"), Size; }
	u32 getBitsPerPixel() const override { return rec("getBitsPerPixel"); }
	u32 getBytesPerPixel() const override { return rec("getBytesPerPixel"); }
	u32 getImageDataSizeInBytes() const override { return rec("getImageDataSizeInBytes"); }
	u32 getImageDataSizeInPixels() const override { return rec("getImageDataSizeInPixels"); }
	video::SColor getPixel(u32 x, u32 y) const override { return rec(line("getPixel", x, y)), video::SColor(0); }
	void setPixel(u32 x, u32 y, const video::SColor& color, bool blend) override { rec(line("setPixel", x, y, color, blend)); }
	video::ColorFormat getColorFormat() const override { return rec("getColorFormat"), video::R8G8B8; }
	u32 getRedMask() const override { return rec("getRedMask"); }
	u32 getGreenMask() const override { return rec("getGreenMask"); }
	u32 getBlueMask() const override { return rec("getBlueMask"); }
	u32 getAlphaMask() const override { return rec("getAlphaMask"); }
	u32 getPitch() const override { return rec("getPitch"); }
	// The target is raw memory here, so width, height, format and pitch must travel with it. They
	// are recorded in declaration order, and two swapped u32 arguments would still compile, which
	// makes the recorded order worth checking.
	void copyToScalingEx(void* target, u32 width, u32 height, video::ColorFormat format, u32 pitch) override
	{
		rec(line("copyToScalingEx", target, width, height, format, pitch));
	}
	void copyToScaling(IImage* target) override { rec(line("copyToScaling", target)); }
	void copyTo(IImage* target, const core::vector2d<s32>& pos) override { rec(line("copyTo", target, pos)); }
	void copyToEx(IImage* target, const core::vector2d<s32>& pos, const core::rect<s32>& sourceRect,
		const core::rect<s32>* clipRect) override
	{
		rec(line("copyToEx", target, pos, sourceRect, clipRect));
	}
	// The source rectangle comes by reference and must exist, while the clip rectangle comes as a
	// pointer and is recorded as one, without being followed. The colour sits between them, unlike
	// in copyToEx, where the two rectangles are neighbours.
	void copyToWithAlpha(IImage* target, const core::vector2d<s32>& pos, const core::rect<s32>& sourceRect,
		const video::SColor& color, const core::rect<s32>* clipRect) override
	{
		rec(line("copyToWithAlpha", target, pos, sourceRect, color, clipRect));
	}
	void copyToScalingBoxFilter(IImage* target, s32 bias, bool blend) override
	{
		rec(line("copyToScalingBoxFilter", target, bias, blend));
	}
	void fill(const video::SColor& color) override { rec(line("fill", color)); }

private:
	core::dimension2du Size;
};

// A file without content: no position is kept, so seek does not affect what getPos answers.
class RecordingFile : public io::IReadFile, public Recording
{
public:
	// The buffer receives no bytes. The returned number comes from rec and must not be taken as a
	// count of valid data.
	s32 read(void* buffer, u32 count) override { return rec(line("read", buffer, count)); }
	bool seek(long position, bool relative) override { return rec(line("seek", position, relative)); }
	long getSize() const override { return rec("getSize"); }
	long getPos() const override { return rec("getPos"); }
	const io::path& getFileName() const override { return rec("getFileName"), Name; }

private:
	io::path Name;
};

class RecordingExchanger : public io::IAttributeExchangingObject, public Recording
{
public:
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override
	{
		rec(line("serializeAttributes", out, options));
	}
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override
	{
		rec(line("deserializeAttributes", in, options));
	}
};

TEST(CapiMapping, Image)
{
	RecordingImage image;
	// The two format questions answer for the format alone and reach no image operation.
	qel::capi::probe::pool().reset();
	// The null handle shows that no image is needed for the answer. The value follows from the
	// format: four channels of 16 bits make 64. These direct calls check the results, which the
	// rows with an empty call further down do not state.
	EXPECT_EQ(ImageGetBitsPerPixelFromFormat(nullptr, QEL_COLOR_A16B16G16R16F), 64u);
	// Three channels of 8 bits make 24, with no padding up to 32.
	EXPECT_EQ(ImageGetBitsPerPixelFromFormat(nullptr, QEL_COLOR_R8G8B8), 24u);
	// A floating point format counts as usable for render targets only, while the ordinary 32 bit
	// colour format below does not. Asking for one of each catches an export that gives a constant
	// answer.
	EXPECT_TRUE(ImageIsRenderTargetOnlyFormat(nullptr, QEL_COLOR_R16F));
	EXPECT_FALSE(ImageIsRenderTargetOnlyFormat(nullptr, QEL_COLOR_A8R8G8B8));
	// The last two rows expect an empty record: the format questions must not touch the image even
	// when a real handle is passed.
	checkFamily("Image", image, static_cast<video::IImage*>(&image),
		{
			{"ImageLock", {"lock"}},
			{"ImageGetDimension", {"getDimension"}},
			{"ImageGetBitsPerPixel", {"getBitsPerPixel"}},
			{"ImageGetBytesPerPixel", {"getBytesPerPixel"}},
			{"ImageGetImageDataSizeInBytes", {"getImageDataSizeInBytes"}},
			{"ImageGetImageDataSizeInPixels", {"getImageDataSizeInPixels"}},
			{"ImageGetPixel", {"getPixel"}},
			{"ImageSetPixel", {"setPixel"}},
			{"ImageGetColorFormat", {"getColorFormat"}},
			{"ImageGetRedMask", {"getRedMask"}},
			{"ImageGetGreenMask", {"getGreenMask"}},
			{"ImageGetBlueMask", {"getBlueMask"}},
			{"ImageGetAlphaMask", {"getAlphaMask"}},
			{"ImageGetPitch", {"getPitch"}},
			{"ImageCopyToScalingEx", {"copyToScalingEx"}},
			{"ImageCopyToScaling", {"copyToScaling"}},
			{"ImageCopyTo", {"copyTo"}},
			{"ImageCopyToEx", {"copyToEx"}},
			{"ImageCopyToWithAlpha", {"copyToWithAlpha"}},
			{"ImageCopyToScalingBoxFilter", {"copyToScalingBoxFilter"}},
			{"ImageFill", {"fill"}},
			{"ImageGetBitsPerPixelFromFormat", {""}},
			{"ImageIsRenderTargetOnlyFormat", {""}},
		});
}

TEST(CapiMapping, ReadFileAndAttributeExchangingObject)
{
	RecordingFile file;
	checkFamily("ReadFile", file, static_cast<io::IReadFile*>(&file),
		{
			{"ReadFileRead", {"read"}},
			{"ReadFileSeek", {"seek"}},
			{"ReadFileGetSize", {"getSize"}},
			{"ReadFileGetPos", {"getPos"}},
			{"ReadFileGetFileName", {"getFileName"}},
		});
	// The exchanger has its own Recording, so the calls of the file check above cannot mix with
	// these.
	RecordingExchanger exchanger;
	checkFamily("AttributeExchangingObject", exchanger, static_cast<io::IAttributeExchangingObject*>(&exchanger),
		{
			{"AttributeExchangingObjectSerializeAttributes", {"serializeAttributes"}},
			{"AttributeExchangingObjectDeserializeAttributes", {"deserializeAttributes"}},
		});
}

TEST(CapiRecords, NamedPathSetsThePathAndItsInternalName)
{
	io::SNamedPath named;
	// The handle is the address of the record itself under another type, with no wrapper between.
	// That is why changes made through the exports can be read back from named directly.
	QelSNamedPath* handle = reinterpret_cast<QelSNamedPath*>(&named);
	// Two raw slots, each with the size and alignment of an io::path. getpath builds a path in the
	// slot it is given, so each call gets its own slot and the first path is not overwritten while
	// still alive. A byte array runs no destructor for what was built in it.
	alignas(io::path) static unsigned char memory[2][sizeof(io::path)];
	SNamedPathSetPath(handle, getpath(memory[0], "Media\\Crate.PNG"));
	// The path comes back exactly as given, with its backslash and capitals.
	EXPECT_STREQ(reinterpret_cast<const io::path*>(SNamedPathGetPath(handle))->c_str(), "Media\\Crate.PNG");
	// The internal name is the normalized form: the backslash becomes a slash and the letters
	// become lower case, so Media\Crate.PNG turns into media/crate.png.
	EXPECT_STREQ(reinterpret_cast<const io::path*>(SNamedPathGetInternalName(handle))->c_str(), "media/crate.png");
	// Comparing addresses proves that the export hands out the record's own member and not a copy.
	// The cast to const void* lets pointers of unrelated types be compared.
	EXPECT_EQ(reinterpret_cast<const void*>(SNamedPathGetInternalName(handle)), &named.InternalName);
	// The second path goes into the same record and must replace both strings. It already uses a
	// slash, so its internal name differs in case alone: B/C.Obj gives b/c.obj.
	SNamedPathFromPath(handle, getpath(memory[1], "B/C.Obj"));
	EXPECT_EQ(named.getPath(), "B/C.Obj");
	EXPECT_EQ(named.getInternalName(), "b/c.obj");
	using Path = io::path;
	// The paths are ended by hand, once each, because their storage is plain bytes. The EXPECT
	// checks above do not leave the function on failure, so these lines are still reached; an
	// ASSERT in their place could skip them. The alias gives the destructor call a simple type
	// name.
	reinterpret_cast<Path*>(memory[0])->~Path();
	reinterpret_cast<Path*>(memory[1])->~Path();
}

TEST(CapiRecords, FrustumExportsAnswerTheEnginesOperations)
{
	core::matrix4 projection;
	projection.buildProjectionMatrixPerspectiveFovLH(1.2f, 1.5f, 0.5f, 50.f);
	core::matrix4 view;
	// The eye lies off the target along all three axes, so the view runs parallel to none of them.
	// Mixed-up axes or corners then show as different coordinates instead of being hidden by
	// symmetry.
	view.buildCameraLookAtMatrixLH(core::vector3df(3, 2, -7), core::vector3df(0, 1, 0), core::vector3df(0, 1, 0));
	// The order of the factors matters, since matrix products do not commute. The frustum is taken
	// from the combined matrix, so its corners depend on the camera's place as well as on the
	// lens.
	scene::SViewFrustum frustum(projection * view);
	QelSViewFrustum* handle = reinterpret_cast<QelSViewFrustum*>(&frustum);
	using Corner = QelVector3df (*)(QelSViewFrustum*);
	using EngineCorner = core::vector3df (scene::SViewFrustum::*)() const;
	// Each pair joins an exported function with the engine's member function for the same corner.
	// The member pointers are called on frustum and the exports on handle, which is the same
	// record, so both sides work from the same planes.
	const std::pair<Corner, EngineCorner> corners[] = {
		{SViewFrustumGetFarLeftUp, &scene::SViewFrustum::getFarLeftUp},
		{SViewFrustumGetFarLeftDown, &scene::SViewFrustum::getFarLeftDown},
		{SViewFrustumGetFarRightUp, &scene::SViewFrustum::getFarRightUp},
		{SViewFrustumGetFarRightDown, &scene::SViewFrustum::getFarRightDown},
		{SViewFrustumGetNearLeftUp, &scene::SViewFrustum::getNearLeftUp},
		{SViewFrustumGetNearLeftDown, &scene::SViewFrustum::getNearLeftDown},
		{SViewFrustumGetNearRightUp, &scene::SViewFrustum::getNearRightUp},
		{SViewFrustumGetNearRightDown, &scene::SViewFrustum::getNearRightDown},
	};
	for (size_t i = 0; i < std::size(corners); ++i)
	{
		// The coordinates are compared exactly, without a tolerance, because the export should
		// pass on the engine's result for the same record and not compute a near one.
		const QelVector3df c = corners[i].first(handle);
		const core::vector3df e = (frustum.*corners[i].second)();
		EXPECT_TRUE(c.X == e.X && c.Y == e.Y && c.Z == e.Z) << "corner " << i;
		// Each corner is also compared with the earlier ones, 28 pairs for the eight corners; the
		// first has none to compare with. Two corners count as different once a single coordinate
		// differs. If corners coincided, an export wired to the wrong one could still pass the
		// comparison with the engine.
		for (size_t j = 0; j < i; ++j)
		{
			const QelVector3df other = corners[j].first(handle);
			EXPECT_FALSE(c.X == other.X && c.Y == other.Y && c.Z == other.Z) << "corners " << j << " and " << i;
		}
	}
	// The record family's handle is the record: the set-up goes into this very record.
	SViewFrustumTransform(handle, reinterpret_cast<const QelMatrix4*>(&core::IdentityMatrix));
	// The identity transform just before leaves the frustum in place. This call then replaces the
	// planes made from projection and view with those of the projection alone, as seen from the
	// origin.
	SViewFrustumSetFrom(handle, reinterpret_cast<const QelMatrix4*>(&projection));
	// The result is read from frustum, not through the handle, and compared with a frustum freshly
	// built from the same projection. Had the export worked on a copy, the old corner with the
	// camera's view in it would still be here.
	EXPECT_EQ(frustum.getFarLeftUp(), scene::SViewFrustum(projection).getFarLeftUp());
}

} // end namespace
