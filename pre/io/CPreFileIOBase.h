// The five exchange-format interfaces through which the model stores import and export elements.
//
// A format is a small stateless class. Import reads the file at a path and adds its elements to
// the model through the context (new group, new elements, group-created and error notices on
// the store concerned); Export writes the given elements, in vector order, to the file at a
// path. Formats report their own failures through the store's error notice; neither operation
// throws.
#pragma once

#include <filesystem>
#include <vector>

struct CPreModelContext;
struct CPreDisk;
struct CPreFixedLine;
struct CPreMovableLine;
struct CPreBolt;
struct CPreJoint;

// One interface per element kind; TElement is the kind's element record.
template <class TElement> class CPreElementFileIOBase
{
public:
    using Element = TElement;

    virtual void Import(const std::filesystem::path& path, CPreModelContext* context) = 0;
    virtual void Export(const std::filesystem::path& path, CPreModelContext* context,
                        const std::vector<TElement*>& elements) = 0;
    virtual ~CPreElementFileIOBase() = default;
};

class CPreDiskFileIOBase : public CPreElementFileIOBase<CPreDisk>
{
};

class CPreFixedLineFileIOBase : public CPreElementFileIOBase<CPreFixedLine>
{
};

class CPreMovableLineFileIOBase : public CPreElementFileIOBase<CPreMovableLine>
{
};

class CPreBoltFileIOBase : public CPreElementFileIOBase<CPreBolt>
{
};

class CPreJointFileIOBase : public CPreElementFileIOBase<CPreJoint>
{
};
