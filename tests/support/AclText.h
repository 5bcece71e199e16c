#pragma once
// Sets the access ACL of a file or folder from its text form
// ("u::rwx,u:ruvello-peer:rwx,g::r-x,m::rwx,o::r-x"); false when the file
// system keeps no ACLs (or the text does not read).

#include <QFile>
#include <QString>
#include <acl/libacl.h>
#include <sys/acl.h>

inline bool SetAclText(const QString& path, const QString& text)
{
    acl_t a = ::acl_from_text(text.toLatin1().constData());
    const bool set = a && ::acl_set_file(QFile::encodeName(path).constData(), ACL_TYPE_ACCESS, a) == 0;
    if (a)
        ::acl_free(a);
    return set;
}
