/*
 * Builds field layouts by editing a vector copied from a base layout. Replace, Drop and
 * InsertAfter each find their field by exact name through indexOf, which raises EPrgRegistration
 * when no field matches, so a misspelt name stops start-up.
 */
#include "PrgFieldSet.h"

#include "PrgCodec.h"

#include <cstring>

PrgFieldSet::PrgFieldSet(std::span<const PrgField> base) : m_fields(base.begin(), base.end()) {}

const char* PrgFieldSet::Name(const char* stem, int n)
{
    // Appending to a deque never moves the strings already in it, so every returned pointer stays
    // valid as long as the set lives.
    return m_names.emplace_back(std::string(stem) + std::to_string(n)).c_str();
}

PrgFieldSet& PrgFieldSet::Add(const PrgField& field)
{
    m_fields.push_back(field);
    return *this;
}

size_t PrgFieldSet::indexOf(const char* name) const
{
    for (size_t i = 0; i < m_fields.size(); ++i)
        if (std::strcmp(m_fields[i].Name, name) == 0)
            return i;
    throw EPrgRegistration(QStringLiteral("The layout has no field %1 to change").arg(QLatin1String(name)));
}

PrgFieldSet& PrgFieldSet::Replace(const PrgField& field, const char* old)
{
    m_fields[indexOf(old ? old : field.Name)] = field;
    return *this;
}

PrgFieldSet& PrgFieldSet::Drop(const char* name)
{
    m_fields.erase(m_fields.begin() + std::ptrdiff_t(indexOf(name)));
    return *this;
}

PrgFieldSet& PrgFieldSet::InsertAfter(const char* after, const PrgField& field)
{
    m_fields.insert(m_fields.begin() + std::ptrdiff_t(indexOf(after)) + 1, field);
    return *this;
}
