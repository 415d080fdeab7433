# Type printers: the recognizers of object files, program spaces and the
# global list, asked in turn for the name to print for a type.
import kez


def get_type_recognizers():
    """Return the recognizers of every enabled type printer."""
    result = []
    for objfile in kez.objfiles():
        for printer in objfile.type_printers:
            if getattr(printer, "enabled", True):
                result.append(printer.instantiate())
    for printer in kez.current_progspace().type_printers:
        if getattr(printer, "enabled", True):
            result.append(printer.instantiate())
    for printer in kez.type_printers:
        if getattr(printer, "enabled", True):
            result.append(printer.instantiate())
    return result


def apply_type_recognizers(recognizers, type_obj):
    """Return the first name a recognizer gives TYPE_OBJ, or None."""
    for recognizer in recognizers:
        result = recognizer.recognize(type_obj)
        if result is not None:
            return result
    return None
