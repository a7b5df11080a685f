// The attribute kinds: text forms, conversions between kinds, and their factory.
#include "io/CAttributeImpl.h"
#include "io/videoSeam.h"
#include "core/qelMath.h"
#include "core/qelNumbers.h"

#include <cctype>
#include <charconv>
#include <initializer_list>
#include <cstring>

namespace qel
{
namespace io
{

namespace
{

//! Float to integer by truncation toward zero, saturated (NaN gives 0).
s32 truncate(f32 value)
{
	// Only NaN differs from itself. The f64 holds every f32 exactly, so saturation sees the
	// unchanged value.
	return value != value ? 0 : core::saturateToS32(static_cast<f64>(value));
}

//! Decimal text of an integer, as atoi reads it back.
core::stringc intText(s32 value)
{
	return core::stringc(value);
}

//! atoi of a text, with the engine's parser: leading blanks, an optional sign, digits.
s32 textInt(const c8* text)
{
	if (!text)
		return 0;
	while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r')
		++text;
	return core::parseSigned(text);
}

// A null text reads as 0, as in textInt.
f32 textFloat(const c8* text)
{
	return text ? core::parseFloat(text) : 0.f;
}

// --- scalar kinds -------------------------------------------------------------------------------

//! Base of the kinds whose text is 8-bit: the wide form widens it.
class CNarrowTextAttribute : public IAttribute
{
public:
	core::stringw getStringW() const override { return core::stringw(getString()); }
	core::stringc getString() const override = 0;
};

// Keeps one s32 that every setter converts into and every getter converts from. An f32 cannot hold
// all integers beyond 16777216, so getFloat gives 16777216 for 16777217.
class CIntAttribute : public CNarrowTextAttribute
{
public:
	s32 getInt() const override { return Value; }
	f32 getFloat() const override { return static_cast<f32>(Value); }
	bool getBool() const override { return Value != 0; }
	core::stringc getString() const override { return intText(Value); }
	void setInt(s32 v) override { Value = v; }
	// The fraction is lost here and not on reading: after setting 2.9 both getInt and getFloat
	// give 2.
	void setFloat(f32 v) override { Value = truncate(v); }
	void setBool(bool v) override { Value = v ? 1 : 0; }
	void setString(const c8* text) override { Value = textInt(text); }
	EAttributeType getType() const override { return ATTR_INT; }

	s32 Value = 0;
};

// Unlike the integer kind, this one keeps the fraction and cuts it only in getInt, so 2.9 reads as
// 2 there and stays 2.9 in getFloat.
class CFloatAttribute : public CNarrowTextAttribute
{
public:
	s32 getInt() const override { return truncate(Value); }
	f32 getFloat() const override { return Value; }
	bool getBool() const override { return Value != 0.f; }
	core::stringc getString() const override { return core::formatFloat6(Value); }
	void setInt(s32 v) override { Value = static_cast<f32>(v); }
	void setFloat(f32 v) override { Value = v; }
	void setBool(bool v) override { Value = v ? 1.f : 0.f; }
	void setString(const c8* text) override { Value = textFloat(text); }
	EAttributeType getType() const override { return ATTR_FLOAT; }

	f32 Value = 0.f;
};

class CBoolAttribute : public CNarrowTextAttribute
{
public:
	s32 getInt() const override { return Value ? 1 : 0; }
	f32 getFloat() const override { return Value ? 1.f : 0.f; }
	bool getBool() const override { return Value; }
	core::stringc getString() const override { return Value ? "true" : "false"; }
	void setInt(s32 v) override { Value = v != 0; }
	void setFloat(f32 v) override { Value = v != 0.f; }
	void setBool(bool v) override { Value = v; }
	// Only the exact lower-case word counts; "TRUE", "1" and a null text all give false. A text
	// attribute is more lenient and ignores case in its getBool.
	void setString(const c8* text) override { Value = text && std::strcmp(text, "true") == 0; }
	EAttributeType getType() const override { return ATTR_BOOL; }

	bool Value = false;
};

//! 8-bit or wide text, chosen when created; the other width is converted on reading.
class CStringAttribute : public IAttribute
{
public:
	// The width is fixed here for the life of the object, and only the matching one of Value and
	// ValueW is ever filled.
	explicit CStringAttribute(bool wide) : IsWide(wide) {}

	// Numbers are parsed from the 8-bit form whichever width is stored, so both widths follow the
	// same rules.
	s32 getInt() const override { return textInt(getString().c_str()); }
	f32 getFloat() const override { return textFloat(getString().c_str()); }
	bool getBool() const override { return getString().equalsIgnoreCase("true"); }
	core::stringc getString() const override { return IsWide ? core::stringc(ValueW) : Value; }
	core::stringw getStringW() const override { return IsWide ? ValueW : core::stringw(Value); }
	// The number and bool setters go through the 8-bit setString, which fills the member that
	// matches the width.
	void setInt(s32 v) override { setString(intText(v).c_str()); }
	void setFloat(f32 v) override { setString(core::formatFloat6(v).c_str()); }
	void setBool(bool v) override { setString(v ? "true" : "false"); }

	void setString(const c8* text) override
	{
		// A null text clears the value instead of leaving the old one.
		if (IsWide)
			ValueW = text ? core::stringw(text) : core::stringw();
		else
			Value = text ? text : "";
	}

	void setString(const wchar_t* text) override
	{
		if (IsWide)
			ValueW = text ? text : L"";
		else
			Value = text ? core::stringc(text) : core::stringc();
	}

	EAttributeType getType() const override { return ATTR_STRING; }

protected:
	bool IsWide;
	core::stringc Value;
	core::stringw ValueW;
};

//! Bytes kept as 8-bit text of lower-case hexadecimal digit pairs.
class CBinaryAttribute : public CStringAttribute
{
public:
	// The 8-bit form is required, as setBinary and getBinary work on Value directly.
	CBinaryAttribute() : CStringAttribute(false) {}

	void setBinary(const void* data, s32 length) override
	{
		static const c8 digits[] = "0123456789abcdef";
		Value = "";
		const u8* bytes = static_cast<const u8*>(data);
		// Null data or a length of 0 or less leaves the text empty.
		for (s32 i = 0; bytes && i < length; ++i)
		{
			// The high half of the byte comes first, so the byte 0x3f is written as "3f".
			Value.append(digits[bytes[i] >> 4]);
			Value.append(digits[bytes[i] & 0xF]);
		}
	}

	void getBinary(void* outData, s32 maxLength) const override
	{
		if (!outData || maxLength <= 0)
			return;
		u8* out = static_cast<u8*>(outData);
		// The caller's whole buffer is cleared first, so bytes beyond the stored text read as 0.
		std::memset(out, 0, static_cast<size_t>(maxLength));
		const c8* p = Value.c_str();
		for (s32 i = 0; *p && i < maxLength; ++i)
		{
			u8 byte = static_cast<u8>(digit(*p++) << 4);
			// The end of the text is tested again before the second digit, so an odd digit count
			// does not run past it. "3fa" gives the bytes 0x3f and 0xa0.
			if (*p)
				byte = static_cast<u8>(byte | digit(*p++));
			out[i] = byte;
		}
	}

	EAttributeType getType() const override { return ATTR_BINARY; }

private:
	static u8 digit(c8 c)
	{
		if (c >= '0' && c <= '9')
			return static_cast<u8>(c - '0');
		if (c >= 'a' && c <= 'f')
			return static_cast<u8>(c - 'a' + 10);
		// Any other character counts as 0, upper-case letters included; setBinary writes lower
		// case only.
		return 0;
	}
};

//! A literal out of a list; the current text need not be in the list.
class CEnumAttribute : public CNarrowTextAttribute
{
public:
	// The index is not stored but looked up from the text each time, ignoring case. -1 means that
	// the text is not in the list.
	s32 getInt() const override
	{
		for (u32 i = 0; i < Literals.size(); ++i)
			if (Value.equalsIgnoreCase(Literals[i]))
				return static_cast<s32>(i);
		return -1;
	}

	void setInt(s32 v) override
	{
		// An index outside the list clears the text.
		Value = v >= 0 && static_cast<u32>(v) < Literals.size() ? Literals[static_cast<u32>(v)] : core::stringc();
	}

	f32 getFloat() const override { return static_cast<f32>(getInt()); }
	void setFloat(f32 v) override { setInt(truncate(v)); }
	// The first literal is the false one. A text that is not in the list has index -1 and so
	// counts as true.
	bool getBool() const override { return getInt() != 0; }
	core::stringc getString() const override { return Value; }
	void setString(const c8* text) override { Value = text ? text : ""; }
	const c8* getEnum() const override { return Value.c_str(); }
	void getEnumLiterals(core::array<core::stringc>& out) const override { out = Literals; }

	void setEnum(const c8* enumValue, const c8* const* enumerationLiterals) override
	{
		// The list must end with a null pointer. A null list keeps the literals from before and
		// changes the text only.
		if (enumerationLiterals)
		{
			Literals.clear();
			for (const c8* const* l = enumerationLiterals; *l; ++l)
				Literals.pushBack(*l);
		}
		setString(enumValue);
	}

	EAttributeType getType() const override { return ATTR_ENUM; }

	// The text is what counts; it may be set before any literals are known and gets its index once
	// they are.
	core::stringc Value;
	core::array<core::stringc> Literals;
};

// Overrides only the array access; the conversions to other kinds are left to IAttribute.
class CStringWArrayAttribute : public IAttribute
{
public:
	core::array<core::stringw> getArray() const override { return Value; }
	void setArray(const core::array<core::stringw>& v) override { Value = v; }
	EAttributeType getType() const override { return ATTR_STRINGWARRAY; }

	core::array<core::stringw> Value;
};

//! A texture and the file name it was set with; the text form is the name.
class CTextureAttribute : public CNarrowTextAttribute
{
public:
	// The driver is held for the life of the attribute, because setString may need it at any later
	// time to load a texture.
	explicit CTextureAttribute(video::IVideoDriver* driver) : Driver(driver) { videoSeam::grab(Driver); }

	~CTextureAttribute() override
	{
		// The texture goes first, while the driver is still held.
		videoSeam::drop(Texture);
		videoSeam::drop(Driver);
	}

	// Tells whether a texture is loaded, so an attribute that only carries a name gives false.
	bool getBool() const override { return Texture != nullptr; }
	video::ITexture* getTexture() const override { return Texture; }

	core::stringc getString() const override
	{
		// The name that was set comes before the texture's own, so a name that could not be
		// resolved is still written out.
		if (!FileName.empty())
			return FileName;
		const path name = videoSeam::textureName(Texture);
		return name.empty() ? core::stringc("0") : name;
	}

	//! Resolves the name through the driver; without one the name alone is kept, so that
	//! texture attributes survive reading and writing before a driver exists.
	void setString(const c8* text) override
	{
		const path name(text ? text : "");
		// "0" is the written form of no texture
		video::ITexture* texture = Driver && !name.empty() && name != "0" ? videoSeam::getTexture(Driver, name) : nullptr;
		setTexture(texture, name);
	}

	void setTexture(video::ITexture* texture, const path& filename) override
	{
		if (texture != Texture)
		{
			// Takes the new reference before releasing the old one. With an unchanged texture
			// neither happens, and only the name is updated.
			videoSeam::grab(texture);
			videoSeam::drop(Texture);
			Texture = texture;
		}
		FileName = filename;
	}

	EAttributeType getType() const override { return ATTR_TEXTURE; }

private:
	video::IVideoDriver* Driver;
	video::ITexture* Texture = nullptr;
	path FileName;
};

//! An untyped pointer; its text is "0x" and hexadecimal digits (32 bits survive the text).
class CUserPointerAttribute : public CNarrowTextAttribute
{
public:
	bool getBool() const override { return Value != nullptr; }
	void* getUserPointer() const override { return Value; }

	//! The int the pointer points to. A pointer read from text is only a number (in 64-bit
	//! builds a truncated one), so it is never dereferenced.
	s32 getInt() const override { return Value && !FromText ? *static_cast<const s32*>(Value) : 0; }

	core::stringc getString() const override
	{
		// Room for the prefix and the 16 digits of a 64-bit pointer.
		c8 buf[24] = "0x";
		const std::to_chars_result r = std::to_chars(buf + 2, buf + sizeof(buf), reinterpret_cast<uintptr_t>(Value), 16);
		// The length is passed along because to_chars writes no terminator.
		return core::stringc(buf, static_cast<u32>(r.ptr - buf));
	}

	void setString(const c8* text) override
	{
		// Stays 0, and so gives a null pointer, when the prefix is missing or the digits do not
		// fit 32 bits, as from_chars then writes nothing. "0x1f" gives 31.
		u32 v = 0;
		if (text && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
			std::from_chars(text + 2, text + std::strlen(text), v, 16);
		Value = reinterpret_cast<void*>(static_cast<uintptr_t>(v));
		FromText = true;
	}

	void setUserPointer(void* v) override
	{
		Value = v;
		// Allows getInt to read through the pointer, so a caller using getInt must have set the
		// address of an s32 that still exists.
		FromText = false;
	}

	EAttributeType getType() const override { return ATTR_USERPOINTER; }

private:
	void* Value = nullptr;
	bool FromText = false;
};

// --- numeric kinds ------------------------------------------------------------------------------

//! A fixed number of integer or float components: colours, vectors, rectangles, matrices,
//! boxes, planes, triangles, lines, sizes and number lists.
class CNumbersAttribute : public CNarrowTextAttribute
{
public:
	CNumbersAttribute(EAttributeType type, u32 count, bool isFloat)
		: Type(type), Count(count), IsFloat(isFloat)
	{
		// Both arrays get the full length whatever IsFloat says, so any index below Count is valid
		// in either.
		for (u32 i = 0; i < Count; ++i)
		{
			ValueI.pushBack(0);
			ValueF.pushBack(0.f);
		}
	}

	EAttributeType getType() const override { return Type; }

	// components in order; 0 beyond the count
	f32 f(u32 i) const { return i < Count ? (IsFloat ? ValueF[i] : static_cast<f32>(ValueI[i])) : 0.f; }
	// The getters below build on f and n. Components a kind does not have read as 0, so getRect on
	// a position of 3, 4 gives 3, 4, 0, 0.
	s32 n(u32 i) const { return i < Count ? (IsFloat ? truncate(ValueF[i]) : ValueI[i]) : 0; }

	//! Zeroes every component, then writes the values in order as far as the count reaches.
	template <class T>
	void assign(std::initializer_list<T> values)
	{
		// Keeps old components from showing through: a 2D vector written to a 3D one leaves Z at
		// 0.
		zero();
		u32 i = 0;
		for (T v : values)
		{
			// Surplus values are dropped, as when a 3D vector is written to a 2D position.
			if (i >= Count)
				break;
			// Only the array that IsFloat selects is written; the other stays at 0 and is not
			// read.
			if (IsFloat)
				ValueF[i] = static_cast<f32>(v);
			else
				ValueI[i] = toInt(v);
			++i;
		}
	}

	// A colour answers with its packed value, other kinds with their first component. The cast
	// makes large packed values negative: 0xff000000 gives -16777216.
	s32 getInt() const override { return Type == ATTR_COLOR || Type == ATTR_COLORF ? static_cast<s32>(getColor().color) : n(0); }
	f32 getFloat() const override { return Type == ATTR_COLOR || Type == ATTR_COLORF ? static_cast<f32>(getInt()) : f(0); }

	bool getBool() const override
	{
		for (u32 i = 0; i < Count; ++i)
			if (IsFloat ? ValueF[i] != 0.f : ValueI[i] != 0)
				return true;
		return false;
	}

	void setInt(s32 v) override
	{
		// For a colour the number is the packed value and not a component. Other kinds take it in
		// every component, so 5 on a rectangle gives 5, 5, 5, 5.
		if (Type == ATTR_COLOR || Type == ATTR_COLORF)
			return setColor(video::SColor(static_cast<u32>(v)));
		for (u32 i = 0; i < Count; ++i)
		{
			ValueI[i] = v;
			ValueF[i] = static_cast<f32>(v);
		}
	}

	void setFloat(f32 v) override
	{
		// A colour has no meaningful fraction here, so the value is cut to an integer and unpacked
		// by setInt.
		if (Type == ATTR_COLOR || Type == ATTR_COLORF)
			return setInt(truncate(v));
		for (u32 i = 0; i < Count; ++i)
		{
			ValueI[i] = truncate(v);
			ValueF[i] = v;
		}
	}

	void setBool(bool v) override { setInt(v ? 1 : 0); }

	core::stringc getString() const override
	{
		// Only the integer colour is written as eight digits. Other kinds, the float colour
		// included, give a list such as "1, 2, 3, 4".
		if (Type == ATTR_COLOR)
		{
			static const c8 digits[] = "0123456789abcdef";
			const u32 argb = getColor().color;
			core::stringc text;
			// Takes four bits at a time from the top, so 0xff102030 becomes "ff102030".
			for (s32 shift = 28; shift >= 0; shift -= 4)
				text.append(digits[(argb >> shift) & 0xF]);
			return text;
		}
		core::stringc text;
		for (u32 i = 0; i < Count; ++i)
		{
			if (i)
				text.append(", ");
			text.append(IsFloat ? core::formatFloat6(ValueF[i]) : intText(ValueI[i]));
		}
		return text;
	}

	void setString(const c8* text) override
	{
		// Tested before the number list, as a text like "12345678" would otherwise be read as one
		// decimal component. "255, 0, 0, 255" fails the test and is read below as red, green, blue
		// and alpha.
		if (Type == ATTR_COLOR && isHexColor(text))
		{
			u32 argb = 0;
			std::from_chars(text, text + 8, argb, 16);
			return setColor(video::SColor(argb));
		}
		// Components that the text does not supply end up 0, and a null text leaves all of them
		// so.
		zero();
		const c8* p = text;
		for (u32 i = 0; p && i < Count; ++i)
		{
			// Everything except digits and a minus sign is a separator, so "(1;2)" reads the same
			// as "1, 2".
			while (*p && !(*p >= '0' && *p <= '9') && *p != '-')
				++p;
			if (!*p)
				break;
			f32 v = 0.f;
			const c8* end = core::parseFloat(p, v);
			// A minus sign without a number makes no progress in the parser; stepping over it
			// keeps the scan moving.
			p = end && end != p ? end : p + 1;
			if (IsFloat)
				ValueF[i] = v;
			else
				ValueI[i] = truncate(v);
		}
	}

	video::SColorf getColorf() const override
	{
		// Integer components run from 0 to 255 and float ones from 0 to 1, so a stored 51 gives
		// 0.2.
		const f32 scale = IsFloat ? 1.f : 1.f / 255.f;
		return video::SColorf(f(0) * scale, f(1) * scale, f(2) * scale, Count > 3 ? f(3) * scale : 0.f);
	}

	video::SColor getColor() const override { return getColorf().toSColor(); }

	void setColor(video::SColorf c) override
	{
		// Components are kept as red, green, blue, alpha, the order getColorf reads. For integers
		// the product is truncated, so 0.5 becomes 127.5 and is stored as 127.
		if (IsFloat)
			assign<f32>({ c.r, c.g, c.b, c.a });
		else
			assign<f32>({ c.r * 255.f, c.g * 255.f, c.b * 255.f, c.a * 255.f });
	}

	void setColor(video::SColor c) override
	{
		if (IsFloat)
			assign<f32>({ c.getRed() / 255.f, c.getGreen() / 255.f, c.getBlue() / 255.f, c.getAlpha() / 255.f });
		else
			assign<s32>({ static_cast<s32>(c.getRed()), static_cast<s32>(c.getGreen()), static_cast<s32>(c.getBlue()),
				static_cast<s32>(c.getAlpha()) });
	}

	core::vector3df getVector() const override { return core::vector3df(f(0), f(1), f(2)); }
	core::position2di getPosition() const override { return core::position2di(n(0), n(1)); }
	core::recti getRect() const override { return core::recti(n(0), n(1), n(2), n(3)); }
	core::vector2df getVector2d() const override { return core::vector2df(f(0), f(1)); }
	core::vector2di getVector2di() const override { return core::vector2di(n(0), n(1)); }
	core::line2df getLine2d() const override { return core::line2df(f(0), f(1), f(2), f(3)); }
	core::line2di getLine2di() const override { return core::line2di(n(0), n(1), n(2), n(3)); }
	core::line3df getLine3d() const override { return core::line3df(f(0), f(1), f(2), f(3), f(4), f(5)); }
	core::line3d<s32> getLine3di() const override { return core::line3d<s32>(n(0), n(1), n(2), n(3), n(4), n(5)); }
	core::aabbox3df getBBox() const override { return core::aabbox3df(f(0), f(1), f(2), f(3), f(4), f(5)); }

	core::dimension2du getDimension2d() const override
	{
		return core::dimension2du(static_cast<u32>(n(0)), static_cast<u32>(n(1)));
	}

	core::plane3df getPlane() const override
	{
		// A triangle yields the plane it lies in; other kinds supply the normal and the distance
		// as their first four components.
		if (Type == ATTR_TRIANGLE3D)
			return getTriangle().getPlane();
		return core::plane3df(core::vector3df(f(0), f(1), f(2)), f(3));
	}

	core::triangle3df getTriangle() const override
	{
		return core::triangle3df(core::vector3df(f(0), f(1), f(2)), core::vector3df(f(3), f(4), f(5)),
			core::vector3df(f(6), f(7), f(8)));
	}

	core::quaternion getQuaternion() const override
	{
		// Converts through the matrix only for a matrix kind, while getMatrix converts through the
		// quaternion only for a quaternion kind, so the two never call each other in a circle.
		if (Type == ATTR_MATRIX)
			return core::quaternion(getMatrix());
		return core::quaternion(f(0), f(1), f(2), f(3));
	}

	core::matrix4 getMatrix() const override
	{
		if (Type == ATTR_QUATERNION)
			return getQuaternion().getMatrix();
		// The matrix can start uninitialised because the loop writes all 16 elements, with 0
		// beyond the count.
		core::matrix4 m(core::matrix4::EM4CONST_NOTHING);
		for (u32 i = 0; i < 16; ++i)
			m[i] = f(i);
		return m;
	}

	// These setters must list the components in the order in which the getters above read them.
	void setVector(const core::vector3df& v) override { assign<f32>({ v.X, v.Y, v.Z }); }
	void setPosition(const core::position2di& v) override { assign<s32>({ v.X, v.Y }); }
	void setVector2d(const core::vector2df& v) override { assign<f32>({ v.X, v.Y }); }
	void setVector2d(const core::vector2di& v) override { assign<s32>({ v.X, v.Y }); }

	void setRect(const core::recti& r) override
	{
		assign<s32>({ r.UpperLeftCorner.X, r.UpperLeftCorner.Y, r.LowerRightCorner.X, r.LowerRightCorner.Y });
	}

	void setLine2d(const core::line2df& l) override { assign<f32>({ l.start.X, l.start.Y, l.end.X, l.end.Y }); }
	void setLine2d(const core::line2di& l) override { assign<s32>({ l.start.X, l.start.Y, l.end.X, l.end.Y }); }

	void setLine3d(const core::line3df& l) override
	{
		assign<f32>({ l.start.X, l.start.Y, l.start.Z, l.end.X, l.end.Y, l.end.Z });
	}

	void setLine3d(const core::line3d<s32>& l) override
	{
		assign<s32>({ l.start.X, l.start.Y, l.start.Z, l.end.X, l.end.Y, l.end.Z });
	}

	void setDimension2d(const core::dimension2du& d) override
	{
		// Goes through s64 so that sizes beyond the s32 range do not turn negative: 4000000000 is
		// stored as 2147483647 by toInt.
		assign<s64>({ static_cast<s64>(d.Width), static_cast<s64>(d.Height) });
	}

	void setBBox(const core::aabbox3df& b) override
	{
		assign<f32>({ b.MinEdge.X, b.MinEdge.Y, b.MinEdge.Z, b.MaxEdge.X, b.MaxEdge.Y, b.MaxEdge.Z });
	}

	void setPlane(const core::plane3df& p) override { assign<f32>({ p.Normal.X, p.Normal.Y, p.Normal.Z, p.D }); }

	void setTriangle(const core::triangle3df& t) override
	{
		assign<f32>({ t.pointA.X, t.pointA.Y, t.pointA.Z, t.pointB.X, t.pointB.Y, t.pointB.Z, t.pointC.X, t.pointC.Y,
			t.pointC.Z });
	}

	void setQuaternion(const core::quaternion& q) override { assign<f32>({ q.X, q.Y, q.Z, q.W }); }

	void setMatrix(const core::matrix4& m) override
	{
		zero();
		// The second bound keeps a kind with fewer than 16 components from being written past its
		// end.
		for (u32 i = 0; i < 16 && i < Count; ++i)
		{
			ValueF[i] = m[i];
			ValueI[i] = truncate(m[i]);
		}
	}

private:
	static s32 toInt(f32 v) { return truncate(v); }
	static s32 toInt(s32 v) { return v; }
	// Only the upper end is limited, which is enough for the unsigned sizes that setDimension2d
	// passes.
	static s32 toInt(s64 v) { return v > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<s32>(v); }

	void zero()
	{
		for (u32 i = 0; i < Count; ++i)
		{
			ValueI[i] = 0;
			ValueF[i] = 0.f;
		}
	}

	//! Exactly eight hexadecimal digits, optionally surrounded by blanks.
	static bool isHexColor(const c8* text)
	{
		if (!text)
			return false;
		while (*text == ' ')
			++text;
		u32 digits = 0;
		// The cast matters because isxdigit is undefined for negative values, which a plain char
		// can have. The terminator is no digit, so the count stops there.
		while (std::isxdigit(static_cast<unsigned char>(text[digits])))
			++digits;
		const c8* rest = text + digits;
		while (*rest == ' ')
			++rest;
		// Seven digits fail, and so does anything other than blanks after the eighth.
		return digits == 8 && !*rest;
	}

	EAttributeType Type;
	u32 Count;
	// Selects the array that holds the value: ValueF when true, ValueI otherwise.
	bool IsFloat;
	core::array<s32> ValueI;
	core::array<f32> ValueF;
};

//! Component count and float flag of each numeric kind.
struct SNumbersShape
{
	EAttributeType type;
	u32 count;
	bool isFloat;
};

// createAttribute looks numeric kinds up here, so a new one needs an entry whose count covers all
// the values its setter writes; assign would silently drop the rest.
const SNumbersShape NumbersShapes[] = { { ATTR_COLOR, 4, false }, { ATTR_COLORF, 4, true },
	{ ATTR_VECTOR3D, 3, true }, { ATTR_POSITION2D, 2, false }, { ATTR_VECTOR2D, 2, true }, { ATTR_RECT, 4, false },
	{ ATTR_MATRIX, 16, true }, { ATTR_QUATERNION, 4, true }, { ATTR_BBOX, 6, true }, { ATTR_PLANE, 4, true },
	{ ATTR_TRIANGLE3D, 9, true }, { ATTR_LINE2D, 4, true }, { ATTR_LINE3D, 6, true },
	{ ATTR_DIMENSION2D, 2, false } };

} // end anonymous namespace

// Returns a new object that the caller has to release, or null for a type that is neither a case
// below nor in NumbersShapes. The driver matters to textures only and may be null, in which case
// they keep just their name.
IAttribute* createAttribute(EAttributeType type, const c8* name, video::IVideoDriver* driver)
{
	IAttribute* a = nullptr;
	switch (type)
	{
	case ATTR_INT:
		a = new CIntAttribute();
		break;
	case ATTR_FLOAT:
		a = new CFloatAttribute();
		break;
	case ATTR_STRING:
		a = new CStringAttribute(false);
		break;
	case ATTR_BOOL:
		a = new CBoolAttribute();
		break;
	case ATTR_ENUM:
		a = new CEnumAttribute();
		break;
	case ATTR_BINARY:
		a = new CBinaryAttribute();
		break;
	case ATTR_STRINGWARRAY:
		a = new CStringWArrayAttribute();
		break;
	case ATTR_TEXTURE:
		a = new CTextureAttribute(driver);
		break;
	case ATTR_USERPOINTER:
		a = new CUserPointerAttribute();
		break;
	default:
		for (const SNumbersShape& s : NumbersShapes)
			if (s.type == type)
				a = new CNumbersAttribute(s.type, s.count, s.isFloat);
		break;
	}
	if (a)
		a->Name = name ? name : "";
	return a;
}

// The type reported is ATTR_STRING here as well, but createAttribute makes only the 8-bit form for
// it, so wide texts need this separate function.
IAttribute* createWideStringAttribute(const c8* name)
{
	IAttribute* a = new CStringAttribute(true);
	a->Name = name ? name : "";
	return a;
}

} // end namespace io
} // end namespace qel
