// CPreGroupTable: named groups of element ids, as the disk and bond stores keep them.
//
// A group has an id, a unique name (byte string) and an ordered set of member keys. The table
// keeps the name-to-id and id-to-name maps in step; ids come from a counter the owner passes in,
// which only grows.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

template <class TMember> class CPreGroupTable
{
public:
    using MemberSet = std::set<TMember>;

    bool Contains(int id) const { return m_members.count(id) != 0; }
    std::size_t Size() const { return m_members.size(); }

    // The id of the group of that name; -1 when there is none.
    int FindByName(const std::string& name) const
    {
        const auto it = m_idOfName.find(name);
        return it == m_idOfName.end() ? -1 : it->second;
    }

    // The group of that name, made under nextId (which then goes up) when there is none.
    // Answers the id and whether the group is new.
    std::pair<int, bool> FindOrAdd(const std::string& name, int& nextId)
    {
        if (const int id = FindByName(name); id >= 0)
            return {id, false};
        const int id = nextId++;
        m_members[id];
        m_idOfName[name] = id;
        m_nameOfId[id] = name;
        return {id, true};
    }

    // Renames a known group. Refused (false) for an empty name, an unknown id or a name another
    // group uses; the group's own name is accepted only when acceptOwnName is set.
    bool Rename(int id, const std::string& name, bool acceptOwnName)
    {
        const auto it = m_nameOfId.find(id);
        if (name.empty() || it == m_nameOfId.end())
            return false;
        if (it->second == name)
            return acceptOwnName;
        if (m_idOfName.count(name) != 0)
            return false;
        m_idOfName.erase(it->second);
        m_idOfName[name] = id;
        it->second = name;
        return true;
    }

    void Erase(int id)
    {
        if (const auto it = m_nameOfId.find(id); it != m_nameOfId.end())
        {
            m_idOfName.erase(it->second);
            m_nameOfId.erase(it);
        }
        m_members.erase(id);
    }

    void Clear()
    {
        m_members.clear();
        m_idOfName.clear();
        m_nameOfId.clear();
    }

    // Empties every member set; the groups stay.
    void ClearMembers()
    {
        for (auto& entry : m_members)
            entry.second.clear();
    }

    // The member set of a group; null for an unknown id.
    MemberSet* Members(int id)
    {
        const auto it = m_members.find(id);
        return it == m_members.end() ? nullptr : &it->second;
    }
    const MemberSet* Members(int id) const
    {
        const auto it = m_members.find(id);
        return it == m_members.end() ? nullptr : &it->second;
    }

    std::vector<std::pair<int, std::string>> List() const { return {m_nameOfId.begin(), m_nameOfId.end()}; }

private:
    std::map<int, MemberSet> m_members;
    std::map<std::string, int> m_idOfName;
    std::map<int, std::string> m_nameOfId;
};
