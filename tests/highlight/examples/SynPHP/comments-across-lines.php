/**
 * Reads the settings file.
 *
 * @param string $path where to look
 * @return array
 */
function read_settings($path)
{
    # a hash comment ?> runs to the end of the line
    // so does a double-slash one /* without opening anything
    $x = 1; /* closed on its line */ $y = 2;
    /*/ this does not close the comment
       neither does this: * /
       nor this: /*
    but this does: */ return $x / $y;
    /**/ $z = 3; /***/
    $w = $x /= 2; /* a comment
    with an empty line after it

    and a close */
}
