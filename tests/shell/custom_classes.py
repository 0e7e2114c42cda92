"""Prints the CLASSES entries of a drawing for the named classes and audits the drawing.

custom_classes.py DRAWING.dxf NAME... prints one line per class found:
DXF name|C++ class name|application name|proxy flags|was a proxy|is an entity
and then "audit errors N".
"""
import sys

import ezdxf

doc = ezdxf.readfile(sys.argv[1])
wanted = set(sys.argv[2:])
for cls in doc.classes:
    if cls.dxf.cpp_class_name in wanted:
        print("|".join(str(v) for v in (cls.dxf.name, cls.dxf.cpp_class_name, cls.dxf.app_name, cls.dxf.flags,
                                         cls.dxf.was_a_proxy, cls.dxf.is_an_entity)))
auditor = doc.audit()
print("audit errors", len(auditor.errors))
