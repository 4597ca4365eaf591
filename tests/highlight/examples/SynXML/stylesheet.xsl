<?xml version="1.0" encoding="ISO-8859-1"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" indent="yes"/>
  <!-- one row per book,
       sorted by title -->
  <xsl:template match="/">
    <table border="1">
      <xsl:for-each select="catalog/book[price &gt; 10]">
        <xsl:sort select="title"/>
        <tr><td><xsl:value-of select="title"/></td></tr>
      </xsl:for-each>
    </table>
    <script><![CDATA[
      if (a < b && c > d) { go(); }
    ]]></script>
  </xsl:template>
</xsl:stylesheet>
